/* Preloaded into a batch run to stand in for the password database: the
 * account's home folder it gives is $GALVORA_TEST_PASSWORD_HOME, so that a
 * run without HOME looks for the account's home in the test's world, never
 * in the tester's own. Everything else of the entry is the real one. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

typedef int (*getpwuid_r_fn)(uid_t, struct passwd*, char*, size_t, struct passwd**);

int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size, struct passwd** result) {
    static char home[4096];
    const getpwuid_r_fn real = (getpwuid_r_fn)dlsym(RTLD_NEXT, "getpwuid_r");
    const int rc = real(uid, entry, buffer, size, result);
    const char* test_home = getenv("GALVORA_TEST_PASSWORD_HOME");
    if (rc != 0 || *result == NULL || test_home == NULL || strlen(test_home) >= sizeof home) return rc;
    strcpy(home, test_home);
    entry->pw_dir = home;
    return 0;
}
