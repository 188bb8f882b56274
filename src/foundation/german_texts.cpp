// The built-in German texts. Every other language comes from a language file
// and uses the same sections and keys; "%1", "%2" ... are the arguments of a
// message in the order its callers pass them, "%n" is a line break.
#include "foundation/language.h"

namespace galvora {

// Builds the German table on the first call and gives the same table to every later call; the
// language's static initialization makes that first build happen once, even when several threads
// call at the same time. Each entry holds three strings in the order section, key, German text.
// Sections come back again further down, so "Startdialog" and "Msg" entries lie in several places,
// and a lookup cannot count on entries of one section standing together or in any sorted order.
const std::vector<GermanText>& german_text_table() {
    // The entry order is the order of the initializer list. The arguments of a message are counted
    // by its placeholders: "InfImageLog" takes four arguments (%1 to %4) and breaks the line three
    // times, and "InfLog" takes seven, so a caller must pass that many in that order. The same key
    // may stand in two sections with different texts, such as "ImagePreview" under "CRahmen" and
    // under "CBildStempel", so a lookup needs both section and key.
    static const std::vector<GermanText> table = {
        // The identifier comes first; it is the one of the German language itself.
        {"Sprache", "LanguageID", "de"},
        {"Sprache", "LanguageName", "Deutsch"},
        {"Sprache", "LanguageImage", "Deutsch.gif"},
        {"Sprache", "LanguageAuthor", "Deutsche Texte: Mervadon"},

        // Main window.
        {"Startdialog", "BaseDirectory", "Basisverzeichnis"},
        {"Startdialog", "SelectBaseDirectory",
         "Verzeichnis auswählen, in dem sich die Bilder oder die Unterverzeichnisse mit den Bildern befinden"},
        {"Startdialog", "Init", "Initialisierung"},
        {"Startdialog", "DirRead", "Verzeichnisse einlesen"},
        {"Startdialog", "Dir", "Verzeichnis"},
        {"Startdialog", "Directories1", "Verzeichnisse"},
        {"Startdialog", "Directories2", "Verzeichnissen"},
        {"Startdialog", "With", "mit"},
        {"Startdialog", "Image", "Bild"},
        {"Startdialog", "Images", "Bildern"},
        {"Startdialog", "Start", "starten"},
        {"Startdialog", "Stop", "anhalten"},

        // Options dialog: page tree and template editor words.
        {"Optionen", "OptionsFile", "Dateifilter"},
        {"Optionen", "OptionsThumbnails", "Thumbnails"},
        {"Optionen", "OptionsHTMLIndex", "Index-Seite"},
        {"Optionen", "OptionsHTMLThumbnail", "Thumbnail-Seite"},
        {"Optionen", "OptionsHTMLImage", "Bild-Seite"},
        {"Optionen", "OptionsHTML", "HTML"},
        {"Optionen", "OptionsProfile", "Profil"},
        {"Optionen", "OptionsHTMLThumbnailPage", "Seitendefinition"},
        {"Optionen", "OptionsHTMLIndexPage", "Seitendefinition"},
        {"Optionen", "OptionsHTMLImagePage", "Seitendefinition"},
        {"Optionen", "OptionsZantoScript", "ZantoScript"},
        {"Optionen", "OptionsZantoScriptInclude", "Include-Datei"},
        {"Optionen", "OptionsCloning", "Clonen"},
        {"Optionen", "OptionsCloningRename", "Umbenennen"},
        {"Optionen", "OptionsCloningEffects", "Effekte"},
        {"Optionen", "OptionsDeco", "Deko-Angaben"},
        {"Optionen", "OptionsHTMLFrame", "Startseite"},
        {"Optionen", "OptionsHTMLFramePage", "Seitendefinition"},
        {"Optionen", "OptionsGenerally", "Allgemeines"},
        {"Optionen", "OptionsHTMLSort", "Sortierung"},
        {"Optionen", "Options", "Optionen"},
        {"Optionen", "Row", "Zeile"},
        {"Optionen", "Column", "Spalte"},
        {"Optionen", "Click", "Klicken zum Bearbeiten"},
        {"Optionen", "HTMLFramePage", "HTML-Startseite"},
        {"Optionen", "HTMLIndexPage", "HTML-Indexseite"},
        {"Optionen", "HTMLThumbPage", "HTML-Thumbseite"},
        {"Optionen", "HTMLImagePage", "HTML-Bildseite"},
        {"Optionen", "ZNSFile", "ZantoScript-Datei"},
        {"Optionen", "ZNSFileSelect", "ZantoScript-Datei auswählen"},

        {"CProfil", "ProfileCreated", "Erstellt mit Galvora, Version"},

        {"CDeko", "DecoSource", "Deko-Quelle"},
        {"CDeko", "DecoSourceSelect",
         "Bitte das Deko-Quellverzeichnis festlegen, in dem sich die HTML-Deko-Elemente befinden."},

        {"CClonen", "CloneDirectory", "Cloneverzeichnis"},
        {"CClonen", "CloneDirectorySelect", "Bitte das Verzeichnis für die Bilder-Clones auswählen."},
        {"CClonen", "CloneQuality", "Qualität"},
        {"CClonen", "CloneMinQuality", "min. Qualität"},
        {"CClonen", "CloneMaxSize", "max. Dateigröße festlegen"},
        {"CClonen", "CloneMaxSizeSet", "max. Dateigröße festlegen auf"},

        {"CClonenUmbenennen", "RenameClonesDir", "Verzeichnisname"},
        {"CClonenUmbenennen", "RenameClonesFile1", "Bild-Dateiname-Eins"},
        {"CClonenUmbenennen", "RenameClonesFile2", "Bild-Dateiname-Zwei"},
        {"CClonenUmbenennen", "ListsDiffer", "Ungleich viele Textstellen und Ersatztexte: Ein Lauf lehnt das ab."},

        {"CClonenEffekte", "Textstamp", "Textstempel"},
        {"CClonenEffekte", "Imagestamp", "Bildstempel"},
        {"CClonenEffekte", "Border", "Rahmen"},
        {"CClonenEffekte", "Imageeffect", "Bildeffekt"},
        {"CClonenEffekte", "Description", "Beschreibung"},

        {"CDateifilter", "ImageOracle", "Bild-Orakel"},

        {"CThumbnails", "ThumbFrameFillColor", "Thumbnails - Rahmenfarbe festlegen"},

        {"CAllgemeines", "UserProfileDirectory", "Benutzer-Profilverzeichnis"},
        {"CAllgemeines", "UserProfileDirectorySelect", "Bitte das Verzeichnis für die Benutzer-Profile auswählen."},

        {"CTextStempel", "TextStampTextRow", "Zeile"},
        {"CTextStempel", "TextStampTextColumn", "Spalte"},
        {"CTextStempel", "TextStampColor", "Textstempel - Textfarbe festlegen"},
        {"CTextStempel", "TextStampBordercolor", "Textstempel - Randfarbe festlegen"},
        {"CTextStempel", "TextStampBackgroundColor", "Textstempel - Hintergrundfarbe festlegen"},

        {"CRahmen", "BorderImageSupportedImageTypes", "Unterstützte Bildtypen"},
        {"CRahmen", "BorderImageSelectImage", "Bild für Rahmen auswählen"},
        {"CRahmen", "BorderBorderColor", "Rahmenfarbe festlegen"},

        {"CBildStempel", "ImageStampSupportedImageTypes", "Unterstützte Bildtypen"},
        {"CBildStempel", "ImageStampSelectImage", "Bildstempel - Datei auswählen"},
        {"CBildStempel", "ImageStampSelectTranscolor", "Bildstempel - Transparentfarbe festlegen"},

        // Picture effects: the display names of the kinds, then three colour dialog titles.
        {"CBildEffekte", "EffectSharpen", "Schärfen"},
        {"CBildEffekte", "EffectGamma", "Gammakorrektur"},
        {"CBildEffekte", "EffectBrightnessContrast", "Helligkeit / Kontrast"},
        {"CBildEffekte", "EffectBlur", "Verwischen"},
        {"CBildEffekte", "EffectSaturation", "Farbsättigung"},
        {"CBildEffekte", "EffectGrayscale", "Graustufen"},
        {"CBildEffekte", "EffectMosaic", "Mosaik"},
        {"CBildEffekte", "EffectRotate", "Drehen"},
        {"CBildEffekte", "EffectFlip", "Spiegeln"},
        {"CBildEffekte", "EffectUnsharpMask", "Unscharf maskieren"},
        {"CBildEffekte", "EffectShadow", "Schatten"},
        {"CBildEffekte", "EffectNoise", "Rauschen"},
        {"CBildEffekte", "EffectInvert", "Negativ"},
        {"CBildEffekte", "EffectSolarize", "Solarisieren"},
        {"CBildEffekte", "EffectPosterize", "Poster"},
        {"CBildEffekte", "EffectOilpainting", "Ölfarbe"},
        {"CBildEffekte", "EffectWatercolor", "Wasserfarbe"},
        {"CBildEffekte", "EffectEdgeDetect", "Kontur"},
        {"CBildEffekte", "EffectDuotone", "Zweiton"},
        {"CBildEffekte", "EffectHalftone", "Schwarz-Weiß"},
        {"CBildEffekte", "EffectCrackle", "Zerspringen"},
        {"CBildEffekte", "EffectShadowColor", "Schattenfarbe festlegen"},
        {"CBildEffekte", "EffectBackgroundColor", "Hintergrundfarbe festlegen"},
        {"CBildEffekte", "EffectDuotoneColor", "Zweitonfarbe festlegen"},

        {"CZantoScript", "ModuleContent", "Modul-Inhalt"},

        {"CZantoScriptModul", "ZantoScriptRow", "Zeile"},
        {"CZantoScriptModul", "ZantoScriptColumn", "Spalte"},

        // Captions of the page templates, then the titles of the profile dialogs.
        {"Profile", "IndexHead", "Dokumentenkopf"},
        {"Profile", "IndexDoctitle", "Dokumententitel"},
        {"Profile", "IndexBody", "Body"},
        {"Profile", "IndexTitle", "Seitentitel"},
        {"Profile", "IndexPreTable", "Tabellentitel"},
        {"Profile", "IndexTableOpen", "Tabelle-Start"},
        {"Profile", "IndexTrOpen", "Tabellenreihe-Start"},
        {"Profile", "IndexTdOpen", "Tabellenzelle-Start"},
        {"Profile", "IndexEntry", "Indexeintrag"},
        {"Profile", "IndexTdClose", "Tabellenzelle-Ende"},
        {"Profile", "IndexTrClose", "Tabellenreihe-Ende"},
        {"Profile", "IndexTableClose", "Tabellen-Ende"},
        {"Profile", "IndexPostTable", "Tabellenbeschreibung"},
        {"Profile", "IndexPostPostTable", "Seitenbeschreibung"},
        {"Profile", "IndexFooter", "Seitenabschluss"},
        {"Profile", "ThumbHead", "Dokumentenkopf"},
        {"Profile", "ThumbDoctitle", "Dokumententitel"},
        {"Profile", "ThumbBody", "Body"},
        {"Profile", "ThumbTitle", "Seitentitel"},
        {"Profile", "ThumbPrevPrev", "Navigations-Vorspann"},
        {"Profile", "ThumbAllFirst", "Verweis auf erste HTML-Seite"},
        {"Profile", "ThumbPathFirst", "Verweis auf erste HTML-Seite des Verzeichnisses"},
        {"Profile", "ThumbPrev", "Verweis auf vorherige HTML-Seite"},
        {"Profile", "ThumbUp", "Verweis auf HTML-Indexseite"},
        {"Profile", "ThumbNext", "Verweis auf nächste HTML-Seite"},
        {"Profile", "ThumbPathLast", "Verweis auf letzte HTML-Seite des Verzeichnisses"},
        {"Profile", "ThumbAllLast", "Verweis auf letzte HTML-Seite"},
        {"Profile", "ThumbNextNext", "Navigations-Nachspann"},
        {"Profile", "ThumbPreTable", "Tabellentitel"},
        {"Profile", "ThumbTableOpen", "Tabelle-Start"},
        {"Profile", "ThumbTrOpen", "Tabellenreihe-Start"},
        {"Profile", "ThumbTdOpen", "Tabellenzelle-Start"},
        {"Profile", "ThumbPic", "Bildfestlegungen"},
        {"Profile", "ThumbTdClose", "Tabellenzelle-Ende"},
        {"Profile", "ThumbTrClose", "Tabellenreihe-Ende"},
        {"Profile", "ThumbTableClose", "Tabelle-Ende"},
        {"Profile", "ThumbPostTable", "Seitenbeschreibung"},
        {"Profile", "ThumbFooter", "Seitenabschluss"},
        {"Profile", "PicHead", "Dokumentenkopf"},
        {"Profile", "PicDoctitle", "Dokumententitel"},
        {"Profile", "PicBody", "Body"},
        {"Profile", "PicTitle", "Seitentitel"},
        {"Profile", "PicPrevPrev", "Navigations-Vorspann"},
        {"Profile", "PicAllFirst", "Verweis auf erstes Bild"},
        {"Profile", "PicPathFirst", "Verweis auf erstes Bild des Verzeichnisses"},
        {"Profile", "PicPageFirst", "Verweis auf erstes Bild der Seite"},
        {"Profile", "PicPrev", "Verweis auf vorheriges Bild"},
        {"Profile", "PicUp", "Verweis auf HTML-Thumbnailseite"},
        {"Profile", "PicNext", "Verweis auf nächstes Bild"},
        {"Profile", "PicPageLast", "Verweis auf letztes Bild der Seite"},
        {"Profile", "PicPathLast", "Verweis auf letztes Bild des Verzeichnisses"},
        {"Profile", "PicAllLast", "Verweis auf letztes Bild"},
        {"Profile", "PicNextNext", "Navigations-Nachspann"},
        {"Profile", "PicPrePic", "Bildtitel"},
        {"Profile", "PicPic", "Bildfestlegungen"},
        {"Profile", "PicPostPic", "Bildbeschreibung"},
        {"Profile", "PicFooter", "Seitenabschluss"},
        {"Profile", "FrameHead", "Dokumentenkopf"},
        {"Profile", "FrameDoctitle", "Dokumententitel"},
        {"Profile", "FrameContent", "Seiteninhalt"},
        {"Profile", "ProfileSave", "Profil speichern"},
        {"Profile", "ProfileLoad", "Profil laden"},
        {"Profile", "ProfileDelete", "Profil löschen"},

        // Progress and log texts of a generation run.
        {"Erzeugung", "InfHTMLIndex", "HTML-Indexseite"},
        {"Erzeugung", "InfHTMLThumb", "HTML-Thumbnailseite"},
        {"Erzeugung", "InfHTMLImage", "HTML-Bildseite"},
        {"Erzeugung", "InfImagesConvert", "Bilder umsetzen"},
        {"Erzeugung", "InfDecoCopy", "Deko-Dateien kopieren"},
        {"Erzeugung", "InfThumbsDelete", "Inhalt des Thumbnailverzeichnisses löschen"},
        {"Erzeugung", "InfClonesDelete", "Inhalt des Cloneverzeichnisses löschen"},
        {"Erzeugung", "InfHTMLDelete", "Inhalt des HTML-Verzeichnisses löschen"},
        {"Erzeugung", "InfHTMLIndexCreate", "HTML-Indexseite erstellen"},
        {"Erzeugung", "InfDateCreated", "Erstellt am"},
        {"Erzeugung", "InfHTMLFrame", "HTML-Frameseite"},
        {"Erzeugung", "InfHTMLFrameCreate", "HTML-Frameseite erstellen"},
        {"Erzeugung", "InfImageLog", "%1%n%2%n%3 Pixel%n%4 Bytes"},
        {"Erzeugung", "InfCollectingData", "Informationen zusammenstellen"},
        {"Erzeugung", "InfLog",
         "%1 Sekunden Laufzeit%n%n%2 Verzeichnisse wurden umgesetzt%n%3 Bilder wurden umgesetzt"
         "%n%4 Bytes umfassen die umgesetzten Bilder%n%n%5 Clones wurden erstellt"
         "%n%6 Thumbnails wurden erstellt%n%7 HTML-Dateien wurden erstellt"},
        {"Erzeugung", "InfLogStopped", "Der Lauf wurde vor seinem Ende angehalten."},

        // The picture tree: an entry the read gate does not take.
        {"Erzeugung", "InfLinkOutOfBase",
         "Nicht übernommen: %1 (ein Link, der aus dem Basisverzeichnis hinausführt)"},
        // An album that is one of the run's output folders or lies in one, and
        // the setting that names that output folder.
        {"Erzeugung", "InfAlbumInOutput",
         "Nicht übernommen: %1 (die Galerie schreibt in diesen Ordner, seine Bilder bleiben draußen); ein anderer "
         "Name in /%2= oder ein anderer Name des Ordners nimmt sie"},

        {"Fortschrittanzeige", "InfOf", "von"},

        {"Global", "MyComputer", "Arbeitsplatz"},
        {"Global", "ProfileDefaultname", "Voreinstellung"},
        {"Global", "FormatDate", "d.m.yyyy"},
        {"Global", "FormatTime", "hh:mm:ss"},
        {"Global", "FormatDateTime", "dd.mm.yyyy hh:mm:ss"},
        {"Global", "NumberDecimalSign", ","},
        {"Global", "NumberGroupSign", "."},
        {"Global", "ZNSLoad", "ZantoScript-Datei laden"},
        {"Global", "ZNSStore", "ZantoScript-Datei speichern"},

        {"Find", "Search", "Suchen"},
        {"Find", "SearchString", "Zu suchender Text"},
        {"Find", "Cancel", "Abbrechen"},

        // Message boxes.
        {"Msg", "ErrDialogResize",
         "Ooops! Problem mit der Größenänderung des Dialogs%nBitte erneut aufstarten"
         "%nFalls dieses Problem häufiger auftritt,%nbitte dem Programmautor mitteilen"},
        {"Msg", "ErrClonesMissingDir",
         "Clonen der Bilder soll durchgeführt werden%n%nDies ist erst dann möglich, wenn ein Cloneverzeichnis "
         "festgelegt worden ist"},
        {"Msg", "ErrClonesErrMkdir", "Fehler %1%n%nClone-Verzeichnis%n%2%nkonnte nicht erzeugt werden: %3"},
        {"Msg", "ErrClonesDirIsBase",
         "Clonen der Bilder soll durchgeführt werden%n%nDas angegebene Cloneverzeichnis%n%1"
         "%nist das Basisverzeichnis%n%nDies ist nicht erlaubt"},
        {"Msg", "ErrDecoMissingPool", "Das Deko-Pool-Verzeichnis ist nicht vorhanden"},
        {"Msg", "ErrDecoMissingSource", "Es ist kein Deko-Quellverzeichnis angegeben"},
        {"Msg", "ErrDecoSourceNotExist", "Das angegebene Deko-Quellverzeichnis%n%1%nist nicht vorhanden"},
        {"Msg", "ErrNothingToDo", "Bei diesen Einstellungen ist kein Bild umzusetzen"},
        {"Msg", "ErrHelpMissing", "Hilfedatei%n%1%nnicht vorhanden"},
        {"Msg", "ErrOpenFailed",
         "Es konnte nicht geöffnet werden:%n%n%1%n%nBitte von Hand öffnen, zum Beispiel im Browser."},
        {"Msg", "ErrBasedirNotAvailable", "Gewünschtes Basisverzeichnis%n%1%nkonnte nicht eingestellt werden: %2"},
        // Why a base directory could not be set (the end of the message above).
        {"Msg", "ReasonBaseMissing", "es existiert nicht"},
        {"Msg", "ReasonBaseFile", "es ist eine Datei, kein Verzeichnis"},
        {"Msg", "ReasonBaseNoFolder", "es ist kein Verzeichnis"},
        {"Msg", "ReasonBasePathNoFolder", "ein Teil seines Pfads ist kein Verzeichnis"},
        {"Msg", "ReasonBaseUnreadable", "keine Berechtigung, es zu lesen"},
        {"Msg", "ReasonBaseLinks", "zu viele symbolische Links auf seinem Pfad"},
        // A base folder whose name leads to another folder than the one the
        // run began with (moved away, another put in its place).
        {"Msg", "ReasonBaseReplaced", "es ist nicht mehr das Verzeichnis, mit dem der Lauf begann"},
        {"Msg", "ErrProfileMissingLastBasedir",
         "Das vom Profil%n%1%nzuletzt benutzte Verzeichnis%n%2%nkonnte nicht eingestellt werden"},
        {"Msg", "ErrHTMLNothingToDo",
         "HTML-Erstellung soll durchgeführt werden,%nohne Erzeugung von Startseite, Indexseite, "
         "Thumbnailseiten oder Bildseiten"},
        {"Msg", "ErrImagestamp", "Problem mit Bildstempel%n%1%n%n%2%n%3%n%4"},
        {"Msg", "ErrBorderImage", "Problem mit Rahmen-Bild%n%1%n%n%2%n%3%n%4"},
        {"Msg", "ErrCountLinesPerFile", "Anzahl der Zeilen je HTML-Datei fehlerhaft"},
        {"Msg", "ErrClonesDimension", "Ausdehnung der Clones fehlerhaft"},
        {"Msg", "ErrMissingTemplate", "Suchbegriff der Bilddateien fehlt"},
        {"Msg", "ErrDecoInvalidCharacter", "Deko-Verzeichnisname enthält ungültige Zeichen"},
        {"Msg", "ErrDecoMissingName", "Deko-Verzeichnisname fehlt oder enthält ungültige Zeichen"},
        {"Msg", "ErrThumbDimension", "Ausdehnung der Thumbnails fehlerhaft"},
        {"Msg", "ErrHTMLExtInvalidCharacter", "HTML-Dateiart enthält ungültige Zeichen"},
        {"Msg", "ErrHTMLExtMissingName", "Dateiart der HTML-Dateien fehlt oder enthält ungültige Zeichen"},
        {"Msg", "ErrHTMLDirInvalidCharacter", "HTML-Verzeichnisname enthält ungültige Zeichen"},
        {"Msg", "ErrHTMLDirMissingName", "HTML-Verzeichnisname fehlt oder enthält ungültige Zeichen"},
        {"Msg", "ErrCountPicPerLine", "Anzahl der Bilder je Zeile fehlerhaft"},
        {"Msg", "ErrThumbDirInvalidCharacter", "Thumbnail-Verzeichnisname enthält ungültige Zeichen"},
        {"Msg", "ErrThumbDirMissingName", "Thumbnail-Verzeichnisname fehlt"},
        {"Msg", "ErrIndexInvalidCharacter", "Name der Indexdatei enthält ungültige Zeichen"},
        {"Msg", "ErrIndexMissingName", "Name der Indexdatei fehlt"},
        {"Msg", "ErrIndexCountEntriesPerLine", "Anzahl der Indexeinträge je Zeile fehlerhaft"},
        {"Msg", "ErrProfileModuleLastErr", "Profil-Modul%n%1%n%n%2"},
        {"Msg", "ErrModuleLastErr", "Include-Modul%n%1%n%n%2"},
        {"Msg", "ErrStampLastErr", "Textstempel%n%1%n%n%2"},
        {"Msg", "ErrTagLastErr", "%1%n%2%n%n%3"},
        {"Msg", "ErrOracleLastErr", "Bild-Orakel%n%n%1"},
        {"Msg", "ErrOptiondialogResize",
         "Ooops! Problem mit der Größenänderung des Dialogs%nBitte erneut aufstarten"
         "%nFalls dieses Problem häufiger auftritt,%nbitte dem Programmautor mitteilen"},
        {"Msg", "MsgProfileDeleteYesNo", "Profil%n%1%nwirklich löschen?"},
        {"Msg", "MsgSyntaxcheckNotNecessary", "Syntaxtest nicht nötig"},
        {"Msg", "ErrStampOffset", "Offset des Stempels fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrStampHeight", "Texthöhe des Stempels fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrStampBorderWidth",
         "Randstärke des Stempels fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrBorderWidth", "Breite des Rahmens fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrBorderOffset", "Abstand des Rahmens fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrFrameInvalidCharacter", "Dateiname der Startseite enthält ungültige Zeichen"},
        {"Msg", "ErrFrameMissingName", "Dateiname der Startseite fehlt"},
        {"Msg", "ErrClonesMaxSize", "Angabe der maximalen Dateigröße fehlerhaft"},
        {"Msg", "ErrImageeffectMosaicHeight", "Mosaikhöhe fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrImageeffectMosaicWidth", "Mosaikbreite fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrImageeffectShadowOffset",
         "Offset des Schatten fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrImageeffectNoiseValue", "Rauschwert fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "ErrImageeffectHalftoneWidth", "Halbtonbreite fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        {"Msg", "MsgModuleExist", "Modul%n%1%nschon vorhanden%n%nVorhandenes Modul überschreiben?"},
        {"Msg", "ErrModuleMissingName", "Name des Moduls fehlt"},
        {"Msg", "MsgProfileExist", "Profil%n%1%nschon vorhanden%n%nVorhandenes Profil überschreiben?"},
        {"Msg", "ErrProfileMissingName", "Name des Profils fehlt"},
        {"Msg", "ErrProfileInvalidCharacter", "Name des Profils enthält ungültige Zeichen"},
        {"Msg", "ErrProfileDefaultReadonly", "Profil Voreinstellung kann nicht gespeichert werden"},
        {"Msg", "ErrUserProfileDirNotExist",
         "Benutzer-Profilverzeichnis%n%1%nnicht vorhanden%n%nBitte das Benutzer-Profilverzeichnis in "
         "Optionen-Allgemeines überprüfen"},
        {"Msg", "ErrProfileFileCreate", "Fehler %1 beim Erzeugen der Profildatei%n%2"},
        {"Msg", "ErrProfileFileWrite", "Fehler %1 beim Schreiben der Profildatei%n%2"},
        {"Msg", "ErrProfileFileOpen", "Fehler %1 beim Öffnen der Profildatei%n%2"},
        {"Msg", "ErrProfileFileRead", "Fehler %1 beim Lesen der Profildatei%n%2%n%nZeile %3%n%4"},
        {"Msg", "ErrProfileDefaultDelete", "Profil Voreinstellung kann nicht gelöscht werden"},
        {"Msg", "ErrProfileProfileDelete", "Fehler %1 beim Löschen der Profildatei%n%2"},
        {"Msg", "MsgProfileChangesReject", "Das Profil%n%1%nwurde verändert%n%nÄnderungen verwerfen?"},
        {"Msg", "MsgProfileChangesSave", "Das Profil%n%1%nwurde verändert%n%nÄnderungen speichern?"},
        {"Msg", "ErrProfileVersion", "Die Version %1%ndes Profils%n%2%nwird nicht mehr unterstützt"},
        {"Msg", "MsgZNSChangesReject", "ZantoScript-Modul wurde verändert!%n%nÄnderungen verwerfen?"},
        {"Msg", "ErrZNSFound", "gefunden:"},
        {"Msg", "ErrZNSLine", "in Zeile:"},
        {"Msg", "ErrZNSOk", "Code Ok"},
        {"Msg", "ErrZNSErrorUnknown", "Fehler noch nicht beschrieben"},
        {"Msg", "ErrZNSFunctionMissingTailingBracket", "Schließende Klammer der Funktion fehlt"},
        {"Msg", "ErrZNSBodyMissing", "Funktionskörper fehlt"},
        {"Msg", "ErrZNSFunctionargumentsMissingTailingBracket", "Schließende Klammer der Funktionsargumente fehlt"},
        {"Msg", "ErrZNSSemikolon", "Semikolon fehlt"},
        {"Msg", "ErrZNSMissingLeftSquareBracket", "Öffnende eckige Klammer fehlt"},
        {"Msg", "ErrZNSMissingRightSquareBracket", "Schließende eckige Klammer fehlt"},
        {"Msg", "ErrZNSMissingLeftBracket", "Öffnende runde Klammer fehlt"},
        {"Msg", "ErrZNSMissingRightBracket", "Schließende runde Klammer fehlt"},
        {"Msg", "ErrZNSMissingLeftBraceBracket", "Öffnende geschweifte Klammer fehlt"},
        {"Msg", "ErrZNSMissingRightBraceBracket", "Schließende geschweifte Klammer fehlt"},
        {"Msg", "ErrZNSMissingOperator", "Operator fehlt"},
        {"Msg", "ErrZNSMissingArgument", "Argument fehlt"},
        {"Msg", "ErrZNSArgumentlist", "Argumentliste fehlerhaft"},
        {"Msg", "ErrZNSBreak", "BREAK ohne FOR oder WHILE"},
        {"Msg", "ErrZNSContinue", "CONTINUE ohne FOR oder WHILE"},
        {"Msg", "ErrZNSFunctionAlreadyExist", "Funktion mehrfach vorhanden"},
        {"Msg", "ErrZNSMissingFunction", "FUNCTION fehlt"},
        {"Msg", "ErrZNSInvalidFunctionname", "Kein gültiger Funktionsname"},
        {"Msg", "ErrZNSAssignmentInvalid", "Zuweisung nur an Variable erlaubt"},
        {"Msg", "ErrZNSAssignmentReadonly", "Zuweisung an schreibgeschützte Variable"},
        // The key is spelt so by every language file.
        {"Msg", "ErrZNSMssingConstant", "Keine Konstante bei CASE"},
        {"Msg", "ErrZNSMissingColon", "Doppelpunkt fehlt"},
        {"Msg", "ErrZNSMissingStringDelimiter", "Stringende fehlt"},
        {"Msg", "ErrZNSMissingEnumName", "Enum-Bezeichner fehlt"},
        {"Msg", "ErrClonesMkDir", "Fehler %1%n%nClone-Bildpfad%n%2%nkonnte nicht erzeugt werden: %3"},
        {"Msg", "ErrClonesImage", "Fehler %1%n%nDie Bilddatei%n%2%nkonnte nicht erzeugt werden"},
        {"Msg", "ErrClonesNotExist", "Fehler %1%n%nDie Bilddatei%n%2%nist nicht vorhanden"},
        {"Msg", "ErrDecoMkDir", "Fehler %1%n%nDeco-Pfad%n%2%nkonnte nicht erzeugt werden: %3"},
        {"Msg", "ErrDecoCopy", "Fehler %1%n%nDie Deco-Datei%n%2%nkonnte nicht kopiert werden: %3"},
        {"Msg", "ErrThumbMkDir", "Fehler %1%n%nThumbnail-Pfad%n%2%nkonnte nicht erzeugt werden: %3"},
        {"Msg", "ErrHTMLBaseMkDir", "Fehler %1%n%nHTML-Pfad%n%2%nkonnte nicht erzeugt werden: %3"},
        {"Msg", "ErrHTMLImageMkDir", "Fehler %1%n%nHTML-Pfad%n%2%nder Bilder konnte nicht erzeugt werden: %3"},
        {"Msg", "ErrHTMLCreateFile", "Fehler %1%n%n%2%n%3%nkonnte nicht erzeugt werden: %4"},
        {"Msg", "ErrMissingFunction", "ZantoScript-Funktion%n%1%nnicht vorhanden.%n%nGerufen in Modul%n%2"},
        {"Msg", "ErrComponentMissing",
         "Die benötigte Komponente%n%1%nist nicht vorhanden%n%nBitte die Komplett-Installation von Galvora "
         "durchführen"},
        {"Msg", "ErrBatchProfileCollection", "Ein Profil „%1“ gibt es nicht; die Profile sind: %2"},
        {"Msg", "ErrBatchProfileMissing", "Profilname muss als Parameter übergeben werden"},
        {"Msg", "ErrBatchBasedirMissing", "Name des Basisverzeichnisses muss als Parameter übergeben werden"},
        {"Msg", "ErrBatchLevel", "Auswerte-Level%n%1%nnicht zulässig (0, 1 oder 2)"},
        {"Msg", "ErrBatchLevelMissing", "Auswerte-Level muss als Parameter übergeben werden"},
        {"Msg", "ErrBatchSettingUnknown", "Einstellung %1 gibt es im Profil nicht"},
        {"Msg", "ErrBatchSettingEmpty",
         "Einstellung%n%1%nbraucht einen Wert: sie nennt die Endung der Seiten, eine Seite oder einen Ordner der Galerie"},
        {"Msg", "ErrBatchCommandline", "Kommandozeile enthält Fehler%n%n%1"},
        // A command line refused before a run: a word that is no switch, a
        // log that cannot be made (with why), a /Takeover that names no
        // folder or not the run's output folder.
        {"Msg", "ErrCommandLineWord",
         "Kommandozeile fehlerhaft: „%1“ ist kein Schalter; ein Schalter wird /SCHLÜSSEL=Wert geschrieben, "
         "etwa /Level=1"},
        // The window program where the display named cannot be reached.
        {"Msg", "ErrDisplayOutOfReach",
         "Das Fenster braucht einen Bildschirm, doch %1 ist nicht zu erreichen.%n"
         "Ohne Bildschirm macht Galvora Galerien mit Batch-Schaltern (galvora --help)."},
        {"Msg", "ErrLogfileHidden", "LOG-Datei darf weder versteckt sein noch in einem versteckten Ordner liegen%n%n%1"},
        {"Msg", "ErrLogfileNotALog", "LOG-Datei würde eine Datei ersetzen, die kein Log von Galvora ist%n%n%1"},
        {"Msg", "ErrLogfileLink", "LOG-Datei ist ein symbolischer Link; ein Log wird nie durch einen Link geschrieben%n%n%1"},
        {"Msg", "ErrLogfileNotAFile",
         "LOG-Datei ist keine gewöhnliche Datei, sondern ein Ordner, eine FIFO, ein Gerät oder ein Socket%n%n%1"},
        {"Msg", "ErrLogfileSecondName",
         "LOG-Datei hat einen zweiten Namen (einen harten Link), der das Log ebenso zeigen würde%n%n%1"},
        {"Msg", "ErrLogfileCreate", "LOG-Datei kann nicht erzeugt werden: %2%n%n%1"},
        {"Msg", "ReasonLogFolderMissing", "ihr Ordner existiert nicht"},
        {"Msg", "ReasonLogPathNoFolder", "ein Teil ihres Pfads ist kein Ordner"},
        {"Msg", "ReasonLogNameTooLong", "der Name ist zu lang"},
        {"Msg", "ReasonLogTooManyLinks", "zu viele symbolische Links auf ihrem Pfad"},
        {"Msg", "ErrBatchTakeoverEmpty", "Name des zu übernehmenden Ordners ist leer: /Takeover= nennt keinen Ordner"},
        {"Msg", "ErrBatchTakeoverElsewhere",
         "Der Schalter /Takeover nennt%n%1%nund damit nicht den Ausgabeordner dieses Laufs%n%2%n%nÜbernehmen kann der Lauf nur "
         "eine Galerie in seinem Ausgabeordner"},
        {"Msg", "MsgInfoNotAvailable", "Es können keine Update-Informationen ermittelt werden"},
        {"Msg", "MsgInfoUpdate", "Downloadbare Version: %1%n%nVerfügbare Beta-Version: %2"},
        {"Msg", "MsgInfoNoBeta", "Keine"},
        {"Msg", "ErrMissingImageType", "Dateiarten des Bildtyps fehlen"},
        {"Msg", "ErrRenameClonesMaskMissing", "Keine Clonename-Maske festgelegt"},
        {"Msg", "ErrRenameClonesNotUnique", "Clonename wird nicht eindeutig"},
        {"Msg", "ErrRenameClonesNameInvalid", "Clonename ist kein gültiger Dateiname"},
        {"Msg", "ErrRenameClonesFindReplaceCount", "Anzahl Suchtextstellen <> Anzahl Ersatztextstellen"},
        {"Msg", "ErrZNSFileOpen", "Fehler %1 beim Öffnen der ZantoScript-Datei%n%2"},
        {"Msg", "ErrZNSFileRead", "Fehler %1 beim Lesen der ZantoScript-Datei%n%2%n%nZeile %3%n%4"},
        {"Msg", "ErrZNSFileCreate", "Fehler %1 beim Erzeugen der ZantoScript-Datei%n%2"},
        {"Msg", "ErrZNSFileWrite", "Fehler %1 beim Schreiben der ZantoScript-Datei%n%2"},
        {"Msg", "ErrQIMFunctionUnknown", "Funktion unbekannt"},
        {"Msg", "ErrQIMParameterCount", "Argumentanzahl fehlerhaft"},
        {"Msg", "ErrQIMParametertype", "Argumenttyp fehlerhaft"},
        {"Msg", "ErrQIMParameter", "Argument fehlerhaft"},
        {"Msg", "ErrQIMDatabaseField", "Typ des Datenbankfelds unbekannt"},
        {"Msg", "ErrQIMDatabaseType", "Datenbank-Eintrag nicht gefunden"},
        {"Msg", "ErrQIMEXIFMissing", "Exif-Daten nicht verfügbar"},
        {"Msg", "ErrQIMEXIFDataUnknown", "Exif-Eintrag nicht vorhanden"},
        {"Msg", "ErrQIMEXIFSectionUnknown", "Exif-Sektion unbekannt"},
        {"Msg", "ErrQIMEXIFMakernoteUnknown", "Exif-Makernote unbekannt"},
        {"Msg", "ErrQIMEXIFTagUnknown", "Exif-Tagbezeichnung unbekannt"},
        {"Msg", "ErrQIMEXIFTagposition", "Exif-Position nicht erlaubt"},
        {"Msg", "ErrQIMEXIFFormat", "Exif-Formatierungsproblem"},
        {"Msg", "ErrQIMEXIFDatatypeUnknown", "Exif-Datentyp unbekannt"},
        {"Msg", "ErrQIMIPTCDataUnknown", "IPTC-Daten nicht verfügbar"},
        {"Msg", "ErrQIMIPTCTagposition", "IPTC-Position nicht erlaubt"},
        {"Msg", "ErrQIMIPTCTagUnknown", "IPTC-Tagbezeichnung unbekannt"},
        {"Msg", "ErrQIMIPTCTagMissing", "IPTC-Eintrag nicht vorhanden"},
        {"Msg", "ErrQIMCommentMissing", "Kein Kommentar vorhanden"},
        {"Msg", "ErrQIMDirNotExist", "Verzeichnis nicht vorhanden"},
        {"Msg", "ErrQIMImageNotExist", "Bild nicht vorhanden"},
        {"Msg", "ErrQIMWSHMissing", "Reguläre Ausdrücke stehen nicht zur Verfügung"},
        {"Msg", "ErrQIMErrorMissing", "Fehlertext noch nicht festgelegt"},
        // A text stamp whose font is missing.
        {"Msg", "ErrStampFontMissing",
         "Textstempel%n%1%n%nFür die Schrift %2 ist keine Schriftdatei vorhanden (fontconfig findet keine "
         "Schrift)"},
        // A stamp or frame picture from outside the folders they are read
        // from, and its copy into the user's own decoration pool.
        {"Msg", "ErrEffectPictureOutside",
         "Das Bild%n%1%nliegt außerhalb der Ordner, aus denen Bildstempel und Rahmenbilder gelesen werden: "
         "Basisverzeichnis, Profilordner, Programmdateien und Deko-Pools wie der eigene%n%2"},
        {"Msg", "MsgEffectPictureCopy", "In den eigenen Deko-Pool kopieren und weitermachen?"},
        {"Msg", "MsgEffectPictureCopied",
         "Das Bild%n%1%nliegt außerhalb der Ordner, aus denen Bildstempel und Rahmenbilder gelesen werden.%n%n"
         "Es wurde in den eigenen Deko-Pool kopiert:%n%2%n%nDas Profil verwendet diese Kopie."},
        {"Msg", "ErrEffectPictureCopy", "Das Bild%n%1%nkonnte nicht in den Deko-Pool%n%2%nkopiert werden (Fehler %3)"},
        // A decoration folder from outside the decoration pools: refused by
        // a run, copied into the user's own pool when chosen on the page.
        {"Msg", "ErrDecoSourceOutside",
         "Das Deko-Quellverzeichnis%n%1%nliegt außerhalb der Deko-Pools. Deko wird nur aus einem Deko-Pool "
         "kopiert: dem von Galvora%n%2%noder dem eigenen%n%3%n%nWählen Sie den Ordner auf der Seite Deko-Angaben "
         "mit der Schaltfläche Deko-Quelle, dann wird er in den eigenen Deko-Pool kopiert."},
        {"Msg", "MsgDecoSourceCopied",
         "Der Ordner%n%1%nliegt außerhalb der Deko-Pools, aus denen Deko kopiert wird.%n%n"
         "Seine Bilder wurden in den eigenen Deko-Pool kopiert:%n%2%n%nDas Profil verwendet diese Kopie."},
        {"Msg", "ErrDecoSourceCopy", "Der Ordner%n%1%nkonnte nicht in den Deko-Pool%n%2%nkopiert werden (Fehler %3)"},
        {"Msg", "ErrDecoSourceNoPictures",
         "Der Ordner%n%1%nenthält kein Bild, das in den eigenen Deko-Pool kopiert werden kann."},
        {"Msg", "ErrDecoSourceTooLarge",
         "Der Ordner%n%1%nenthält mehr als %2 Bilder oder %3 MB, mehr als ein Deko-Satz, und wurde nicht in den "
         "eigenen Deko-Pool kopiert."},

        // The main window over a folder of albums with a profile of level 0,
        // and why the update query found nothing.
        {"Startdialog", "OnlyBaseFolder", "Das Profil nimmt nur das Basisverzeichnis selbst, keine Unterordner"},
        {"Msg", "MsgInfoNoConnection",
         "Es können keine Update-Informationen ermittelt werden%n%nKeine Verbindung zu %1: Es gibt kein Netz, "
         "oder der Server ist nicht erreichbar."},
        {"Msg", "MsgInfoNoAnswer",
         "Es können keine Update-Informationen ermittelt werden%n%n%1 hat nicht innerhalb von %2 Sekunden "
         "geantwortet."},
        {"Msg", "MsgInfoBadAnswer",
         "Es können keine Update-Informationen ermittelt werden%n%nDie Antwort von %1 ist keine Versionsangabe (%2)."},

        // Compile errors 27 and 28, the reasons a script stops, the run's
        // refusals of settings and folders, the general error, the metadata
        // definition file's load errors, and what the run logs about its
        // output.
        {"Msg", "ErrZNSNestingTooDeep", "Verschachtelung zu tief"},
        {"Msg", "ErrZNSInvalidNumber", "Ungültige Zahl"},
        {"Msg", "ErrQIMInstructionLimit", "Skript angehalten: zu viele Anweisungen"},
        {"Msg", "ErrQIMCallDepth", "Skript angehalten: Aufruftiefe zu groß"},
        {"Msg", "ErrQIMCancelled", "Skript abgebrochen"},
        {"Msg", "ErrQIMOutOfMemory", "Skript angehalten: zu wenig Speicher"},
        {"Msg", "ErrQIMStepLimit", "Suchmuster braucht zu viele Schritte"},
        {"Msg", "ErrPageSizeInvalid", "Ungültiger Wert%n%1 = %2%n%nErlaubt sind Zahlen ab 1"},
        {"Msg", "ErrPageNameInvalid", "Ungültiger Wert%n%1 = %2%n%nErlaubt ist ein Dateiname ohne Pfad"},
        {"Msg", "ErrCleanHomeFolder", "Der Ordner%n%1%nenthält das Benutzerverzeichnis%n%nEr wird nicht geleert"},
        {"Msg", "ErrOutputFolderLink",
         "Der Ausgabeordner%n%1%nführt über einen symbolischen Link (nach%n%2%n) oder aus dem "
         "Ausgabeverzeichnis%n%3%nhinaus.%n%nAusgabeordner sind nie Links und liegen unter keinem: "
         "Dort wird nichts geschrieben."},
        {"Msg", "ErrOutputRootLink",
         "Das Ausgabeverzeichnis%n%1%nist ein symbolischer Link oder liegt unter einem:%n%2%nführt nach%n%3"
         "%n%nDort wird nichts geschrieben."},
        {"Msg", "ErrOutputFolderHidden",
         "Der Ausgabeordner der Einstellung %1%n%2%nist ein versteckter Ordner des Benutzer- oder "
         "Basisverzeichnisses oder liegt in einem (ein Name, der mit einem Punkt beginnt).%n%n"
         "Dort wird nichts geschrieben."},
        {"Msg", "MsgGalleryTakeover",
         "Der Ordner%n%1%nenthält eine Galerie ohne Aufzeichnung der Dateien, die Galvora geschrieben hat "
         "(von Hand, mit einem anderen Programm oder einer früheren Version gemacht, oder ihre Aufzeichnung ist "
         "beschädigt).%n%nDateien darin, die der Lauf durch seine Dateien gleichen Namens ersetzen würde: bis zu "
         "%2%n%nDie Galerie übernehmen?"},
        {"Msg", "ErrGalleryTakeover",
         "Der Ordner%n%1%nenthält eine Galerie ohne Aufzeichnung der Dateien, die Galvora geschrieben hat "
         "(von Hand, mit einem anderen Programm oder einer früheren Version gemacht, oder ihre Aufzeichnung ist "
         "beschädigt).%n%nDateien darin, die der Lauf ersetzen würde: bis zu %2%n%nDer Lauf übernimmt die Galerie "
         "nur mit dem Schalter%n/Takeover=%1"},
        {"Msg", "ErrGeneral", "Fehler %1%n%n%2%n%3"},
        {"Msg", "ErrMetadataTitle", "Metadaten-Definition laden"},
        {"Msg", "ErrMetadataTitleNumber", "Metadaten-Definition laden (Fehler %1)"},
        {"Msg", "ErrMetadataOpen", "Fehler beim Öffnen der Metadaten-Definitionsdatei"},
        {"Msg", "ErrMetadataRead", "Fehler beim Lesen der Metadaten-Definitionsdatei%n%nFehler in Zeile %1%n%2"},
        {"Msg", "ErrMetadataVersion", "Version der Metadaten-Beschreibungsdatei wird nicht unterstützt"},
        {"Msg", "ErrMetadataVersionFirst",
         "Version der Metadaten-Beschreibungsdatei muss als erster Eintrag aufgeführt sein"},
        {"Erzeugung", "InfNotWrittenOutside", "Nicht geschrieben: %1 (außerhalb der Ausgabe)"},
        {"Erzeugung", "InfNotWrittenFolder",
         "Nicht geschrieben: %1 (ein Ordner, den Galvora weder eingerichtet noch beschrieben hat)"},
        {"Erzeugung", "InfNotReplacedForeign", "Nicht ersetzt: %1 (keine Datei, die Galvora geschrieben hat)"},
        {"Erzeugung", "InfNotReplacedNoFile", "Nicht ersetzt: %1 (keine gewöhnliche Datei)"},
        {"Erzeugung", "InfNotReplacedOriginal", "Nicht ersetzt: %1 (Originalbild)"},
        {"Erzeugung", "InfNotReplacedNoPage",
         "Nicht ersetzt: %1 (ein Bild oder eine andere Datei, die keine Seite ist)"},
        {"Erzeugung", "InfNotCleaned",
         "Nicht geleert: %1 (keine Aufzeichnung der Dateien, die Galvora dort geschrieben hat)"},
        {"Erzeugung", "InfOutputLocked", "Ein anderer Lauf schreibt in %1; dieser Lauf wartet auf sein Ende"},
        {"Erzeugung", "InfNotFlushed",
         "Die geschriebenen Dateien konnten nicht vollständig auf die Platte gebracht werden: %1"},
        {"Erzeugung", "InfRunInterrupted", "Lauf unterbrochen"},
        {"Erzeugung", "InfChangedMeanwhile",
         "Nicht ersetzt: %1 (ein anderes Programm hat die Datei eben gespeichert); sie bleibt, wie sie ist"},
        {"Erzeugung", "InfNotReplacedSecondName", "Nicht ersetzt: %1 (eine Datei mit einem weiteren Namen)"},
        {"Erzeugung", "InfRecordForeign",
         "Nicht beachtet: %1 (keine Aufzeichnung von Galvora: sie nennt nicht nur Dateien ihres Ordners)"},
        {"Erzeugung", "InfRecordLink", "Nicht beachtet: %1 (ein Link an der Stelle der Aufzeichnung von Galvora)"},
        {"Erzeugung", "InfRecordNoFile",
         "Nicht beachtet: %1 (keine Aufzeichnung von Galvora: keine gewöhnliche Datei)"},
        {"Erzeugung", "InfTrashedUnproven",
         "In den Papierkorb: %1 (eine Aufzeichnung nennt die Datei, belegt aber nicht, dass Galvora sie "
         "geschrieben hat)"},
        {"Erzeugung", "InfTrashRefused",
         "Nicht in den Papierkorb: %1 (der Papierkorb %2 nimmt die Datei nicht auf); sie bleibt, wie sie ist"},
        {"Erzeugung", "InfTrashNotPrivate",
         "Nicht in den Papierkorb: %1 (der Papierkorb %2 ist ein Link, gehört einem anderen Benutzer oder steht "
         "anderen offen); sie bleibt, wie sie ist"},
        {"Erzeugung", "InfNotRemoved", "Nicht aus der Galerie genommen: %1 (%2); sie bleibt, wie sie ist"},
        {"Erzeugung", "InfTrashNameTooLong",
         "Nicht in den Papierkorb: %1 (ihr Name ist zu lang für den Papierkorb); sie bleibt, wie sie ist"},
        {"Erzeugung", "InfTrashedTemporary",
         "In den Papierkorb: %1 (benannt wie eine Zwischendatei von Galvora, aber keine, die Galvora angelegt hat)"},
        {"Erzeugung", "InfTrashedForeignRecord",
         "In den Papierkorb: %1 (eine beschädigte Aufzeichnung in einem Ordner, der übernommen wird)"},
        {"Erzeugung", "InfNotOpenedNoPage", "Nicht geöffnet: %1 (keine HTML-Seite)"},
        {"Erzeugung", "InfProfileNotUsed",
         "Farbprofil nicht verwendet: %1 (nicht lesbar, oder es gibt mehr an, als es enthält); das Bild behält seine "
         "gespeicherten Farben"},
        {"Erzeugung", "InfEarlierClone",
         "Aus der Galerie genommen: %1 (ein Clone, den ein früherer Lauf für das Bild unter einem anderen Namen "
         "gemacht hat)"},
        {"Erzeugung", "InfEarlierLeftOut",
         "Aus der Galerie genommen: %1 (von einem früheren Lauf für ein Bild gemacht, das jetzt auf keiner Seite "
         "steht)"},
        // Clones made as JPEGs while "Clone as JPG" is off, for a kind no
        // browser shows; a picture the pages show as it is, of such a kind;
        // a clone of a kind Galvora does not write.
        {"Erzeugung", "InfCloneAsJpeg", "Als JPG geclont: Bilder der Art %1, die kein Browser zeigt (etwa %2)"},
        // The files of the gallery no picture of the run made (%1 how many,
        // %2 the folders with their counts, %3 the clean-up switches).
        {"Erzeugung", "InfLeftWithData",
         "Noch mit den Daten der Kamera in der Galerie, von keinem Bild dieses Laufs gemacht (Dateien: %1): %2; "
         "herausnehmen lassen sie sich mit %3"},
        {"Erzeugung", "InfLeftInGallery",
         "In der Galerie geblieben, von keinem Bild dieses Laufs gemacht (Dateien: %1): %2; "
         "herausnehmen lassen sie sich mit %3"},
        {"Erzeugung", "InfMoreFolders", "(weitere Ordner: %1)"},
        {"Erzeugung", "InfOriginalTurned",
         "Gedreht gezeigt: %1 (seine Ausrichtung steht allein in Angaben, denen Browser nicht folgen, und die Seiten "
         "zeigen das Bild, wie es ist, da das Profil keine Clones macht); %2 macht Clones, die aufrecht stehen"},
        {"Erzeugung", "InfOriginalNotShown",
         "Zeigt kein Browser: %1 (ein Bild der Art %2, das die Seiten zeigen, wie es ist, da das Profil keine Clones "
         "macht); %3 macht Clones, die jeder Browser zeigt"},
        {"Erzeugung", "InfCloneKindNotWritten",
         "Kein Clone: Galvora schreibt Bilder dieser Art nicht; /CLONE_CONVERT=1 macht ihn als JPG"},

        // The run's summary for counts of one and a picture whose data is
        // damaged; one album chosen as the base folder of a profile for
        // folders of albums; what the built-in profile is for.
        {"Erzeugung", "InfLogOne",
         "%1 Sekunden Laufzeit%n%n%2 Verzeichnis wurde umgesetzt%n%3 Bild wurde umgesetzt"
         "%n%4 Bytes umfassen das umgesetzte Bild%n%n%5 Clone wurde erstellt"
         "%n%6 Thumbnail wurde erstellt%n%7 HTML-Datei wurde erstellt"},
        {"Erzeugung", "InfImageDamaged", "Die Bilddaten sind beschädigt"},
        {"Erzeugung", "InfImageTooSlow", "Das Lesen des Bildes dauerte zu lange"},
        {"Erzeugung", "InfPictureLeftOut", "ausgelassen, keine Seite zeigt das Bild"},
        {"Startdialog", "PicturesInBaseFolder",
         "Bilder im Basisverzeichnis: Ordner darüber oder Profil für einen Ordner"},
        {"Global", "ProfileDefaultDescription",
         "Grundeinstellungen für einen Ordner mit Bildern: nimmt die Bilder des Basisverzeichnisses selbst, macht "
         "Thumbnail- und Bildseiten, keine Clones. Für einen Ordner mit Alben: album oder galerie."},
        // What a screen reader calls the places of the stamps' and the
        // frames' grids, the arrow of the recent base directories and the
        // clone-effect list.
        {"Global", "PlaceTopLeft", "oben links"},
        {"Global", "PlaceTop", "oben"},
        {"Global", "PlaceTopRight", "oben rechts"},
        {"Global", "PlaceLeft", "links"},
        {"Global", "PlaceCentre", "Mitte"},
        {"Global", "PlaceRight", "rechts"},
        {"Global", "PlaceBottomLeft", "unten links"},
        {"Global", "PlaceBottom", "unten"},
        {"Global", "PlaceBottomRight", "unten rechts"},
        {"Startdialog", "RecentDirectories", "Zuletzt benutzte Basisverzeichnisse"},
        {"CClonenEffekte", "EffectList", "Effektliste"},
        // A digit count typed into the box beside its spinner that the
        // spinner cannot show.
        {"Msg", "ErrRenameDigits",
         "Anzahl Ziffern der fortlaufenden Nummer fehlerhaft%n%nErlaubt sind Werte im Bereich %1 bis %2"},
        // What a screen reader calls the main window's box of the run's
        // messages, the options dialog's tree of pages, the chooser of the
        // effect shown in the clone-effect list and the chooser of a picture
        // effect's kind.
        {"Startdialog", "LogBox", "Meldungen des Laufs"},
        {"Optionen", "OptionsTree", "Seiten der Optionen"},
        {"CClonenEffekte", "EffectChosen", "Gezeigter Effekt"},
        {"CBildEffekte", "EffectKind", "Effektart"},
        // A folder another gallery wrote (its thumbnails, its clones) among
        // the albums, a picture the file system did not take, with why, the
        // pages written after the pictures were made, pictures of a kind
        // the profile leaves out, with the switch that takes them, and a
        // file a script's write did not reach.
        {"Erzeugung", "InfGalleryFolder",
         "Nicht übernommen: %1 (ein Ordner, den Galvora für eine Galerie geschrieben hat, kein Album)"},
        {"Erzeugung", "InfPictureNotWritten", "nicht geschrieben, %1: %2"},
        {"Erzeugung", "InfHTMLPagesCreate", "HTML-Seiten erstellen"},
        // Pictures in a folder at a depth the run's level does not take.
        {"Erzeugung", "InfOtherLevel",
         "Nicht genommen: die Bilder in %1 (%2), die Auswerte-Level %3 nimmt (/Level=%3)"},
        {"Erzeugung", "InfKindLeftOut",
         "Nicht genommen: Bilder der Art %1, die das Profil auslässt (etwa %2); /%3=1 nimmt sie"},
        {"Erzeugung", "InfKindLeftOutNotShown",
         "Nicht genommen: Bilder der Art %1, die das Profil auslässt (etwa %2); /%3=1 %4 nimmt sie, mit Clones, die "
         "ein Browser zeigt"},
        {"Erzeugung", "InfKindNotRead",
         "Nicht genommen: Bilder der Art %1, die Galvora nicht liest (etwa %2); als JPG gespeichert nimmt das Profil "
         "sie"},
        {"Erzeugung", "InfScriptNotWritten", "Nicht geschrieben: %1 (was ein Skript schreiben wollte)"},
        // A folder of photos run at a level for albums; a clean-up refused
        // for a folder above the base folder or one holding originals; why
        // the file system did not take a file; a setting of the command line
        // that is a negative size or no number, and a profile, base folder or
        // level switch with an empty value.
        {"Msg", "ErrNothingToDoLevel0",
         "Bei diesen Einstellungen ist kein Bild umzusetzen%n%nDas Basisverzeichnis%n%1%nenthält selbst Bilder: "
         "Auswerte-Level 0 (/Level=0) nimmt sie"},
        {"Msg", "ErrCleanAboveBase",
         "Der Ordner%n%1%nliegt über dem Basisverzeichnis%n%2%nund enthält es%n%nEr wird nicht geleert"},
        {"Msg", "ErrCleanHoldsPictures",
         "Der Ordner%n%1%nenthält Originalbilder des Basisverzeichnisses%n%2%n%nEr wird nicht geleert"},
        {"Msg", "ReasonDiskFull", "der Datenträger ist voll"},
        {"Msg", "ReasonQuota", "das Kontingent auf dem Datenträger ist aufgebraucht"},
        {"Msg", "ReasonReadOnly", "das Dateisystem ist schreibgeschützt"},
        {"Msg", "ReasonNoPermission", "keine Berechtigung, dort zu schreiben"},
        {"Msg", "ReasonLink", "ein symbolischer Link auf dem Weg, dem nicht gefolgt wird"},
        {"Msg", "ReasonOther", "Systemfehler %1 (%2)"},
        {"Msg", "ErrBatchSettingNegative", "Einstellung %1 ist eine Größe: 0 oder mehr, nicht %2"},
        {"Msg", "ErrBatchSettingNumber", "Einstellung %1 verlangt eine Zahl, nicht „%2“"},
        {"Msg", "ErrBatchSettingNumberEmpty", "Einstellung %1 verlangt eine Zahl, der Wert ist leer"},
        {"Msg", "ErrBatchSettingTooLarge", "Einstellung %1: %2 ist zu groß, höchstens 2147483647"},
        {"Msg", "ErrBatchSettingTooSmall", "Einstellung %1: %2 ist zu klein, mindestens -2147483648"},
        {"Msg", "ErrBatchProfileEmpty", "Profilname ist leer: /Profile= nennt kein Profil"},
        {"Msg", "ErrBatchBasedirEmpty", "Name des Basisverzeichnisses ist leer: /Basedir= nennt keinen Ordner"},
        {"Msg", "ErrBatchLevelEmpty", "Auswerte-Level ist leer: /Level= braucht 0, 1 oder 2"},
        // What a screen reader calls the main window's tree of directories,
        // its control picture and the bar between the tree and the messages,
        // the button back to the previous profile, the chooser of a script
        // module, the previews of the clone effects, of a frame picture and
        // of an image stamp, and the three turns of a picture.
        {"Startdialog", "DirectoryTree", "Verzeichnisauswahl"},
        {"Startdialog", "ControlPicture", "Kontrollbild"},
        {"Startdialog", "Splitter", "Trennleiste zwischen Verzeichnissen und Meldungen"},
        {"CProfil", "PreviousProfile", "Vorheriges Profil"},
        {"CZantoScript", "Module", "Modul"},
        {"CClonenEffekte", "Preview", "Vorschau"},
        {"CRahmen", "ImagePreview", "Vorschau des Rahmenbildes"},
        {"CBildStempel", "ImagePreview", "Vorschau des Bildstempels"},
        {"CBildEffekte", "RotateClockwise", "90° im Uhrzeigersinn"},
        {"CBildEffekte", "RotateHalf", "180°"},
        {"CBildEffekte", "RotateAnticlockwise", "90° gegen den Uhrzeigersinn"},
        // What a screen reader calls the sorting page's two groups of
        // directions, the text stamp's slider of the background's opacity
        // and the thumbnail pages' box of lines; what it is told of the keys
        // on a part of a page layout; what it is told when a run from the
        // main window has ended ("RunFirstPage" follows the run's end).
        {"CHTMLSortierung", "DirSortDirection", "Sortierrichtung der Verzeichnisse"},
        {"CHTMLSortierung", "ImageSortDirection", "Sortierrichtung der Bilder"},
        {"CTextStempel", "BackgroundOpacityName", "Deckkraft des Hintergrunds"},
        {"CHTMLThumbnails", "LinesPerPage", "Zeilen je Seite"},
        {"Optionen", "PartKeys",
         "Leertaste oder Eingabetaste bearbeitet diesen Teil, die Pfeiltasten gehen zu den anderen Teilen der Seite"},
        {"Startdialog", "RunOver", "Der Lauf ist beendet."},
        {"Startdialog", "RunFirstPage", "Die erste Seite der Galerie: %1"},
        // What a screen reader calls the main window's status line; the
        // summary's first line of a run that a fault ended; the line the
        // messages of a run keep of a folder not made, and what the question
        // about a picture the file system refused says of the next ones; a
        // base folder that cannot be read any more (why: as one that cannot
        // be set); why a folder of the gallery could not be made.
        {"Startdialog", "StatusLine", "Statuszeile"},
        {"Erzeugung", "InfLogFailed", "Der Lauf ist gescheitert."},
        {"Erzeugung", "InfFolderNotMade", "nicht angelegt, %1: %2"},
        {"Erzeugung", "InfFurtherNotWritten",
         "Weitere Bilder, die aus demselben Grund nicht geschrieben werden, stehen ohne weitere Frage in den "
         "Meldungen des Laufs."},
        {"Msg", "ErrBasedirGone", "Das Basisverzeichnis%n%1%nkann nicht gelesen werden: %2"},
        {"Msg", "ReasonNoParent", "der Ordner darüber fehlt"},
        {"Msg", "ReasonFileInTheWay", "an seiner Stelle steht etwas, das kein Ordner ist"},
        {"Msg", "ReasonNoSubfolder", "der Name nennt keinen Ordner direkt im Ausgabeordner"},
        // Why a run failed, as the notice of its end tells it after
        // "InfLogFailed": a folder of the gallery not made, a page not
        // written (each with the system's reason), an error that broke the
        // run off, or where the reason stands. The part of the run the
        // status line's bar counts, before its percentage, where the
        // pictures are made first and the pages after them.
        {"Startdialog", "RunFailedFolder", "Der Ordner %1 wurde nicht angelegt: %2."},
        {"Startdialog", "RunFailedPage", "Die Seite %1 wurde nicht geschrieben: %2."},
        {"Startdialog", "RunFailedError", "Fehler %1 in %2: %3"},
        {"Startdialog", "RunFailedSeeLog", "Der Grund steht in den Meldungen des Laufs."},
        {"Startdialog", "RunFailedBase", "Das Basisverzeichnis %1 kann nicht gelesen werden: %2."},
        {"Fortschrittanzeige", "InfPictures", "Bilder:"},
        {"Fortschrittanzeige", "InfPages", "Seiten:"},
    };
    // The reference points to the static table, which lives until the program ends, so callers can
    // keep it without taking a copy.
    return table;
}

}  // namespace galvora
