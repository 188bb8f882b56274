/* Preloaded into a batch run: the first time the run renames a file onto the
 * name $GALVORA_WAIT_RENAME (a page taking its place), it leaves the file
 * $GALVORA_WAIT_MARK and waits until the file $GALVORA_WAIT_HOLD is gone, then
 * renames; a test changes the world at that very step, whatever the
 * machine's speed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Waits once, at the first rename onto the wanted name. */
static void wait_at(const char* new_name) {
    static int waited;
    const char* wanted = getenv("GALVORA_WAIT_RENAME");
    const char* mark = getenv("GALVORA_WAIT_MARK");
    const char* hold = getenv("GALVORA_WAIT_HOLD");
    const char* name = strrchr(new_name, '/');
    name = name ? name + 1 : new_name;
    if (!waited && wanted && mark && hold && strcmp(name, wanted) == 0) {
        waited = 1;
        const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
        while (access(hold, F_OK) == 0) usleep(10000);
    }
}

int renameat(int old_folder, const char* old_name, int new_folder, const char* new_name) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    wait_at(new_name);
    return real(old_folder, old_name, new_folder, new_name);
}

/* A page takes a free place, or swaps with the page it replaces. */
int renameat2(int old_folder, const char* old_name, int new_folder, const char* new_name, unsigned int flags) {
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real) real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    wait_at(new_name);
    return real(old_folder, old_name, new_folder, new_name, flags);
}
