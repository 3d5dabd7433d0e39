#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

#include "db/db_error.h"
#include "mkdata/shipped_databases.h"
#include "mkdata/source_error.h"

// Run by the build: writes the shipped databases into the program folder
// being staged, from the language texts and report templates of data/.
//   quarin-mkdata STAGE_DIR LANG_DIR TEMPLATES_DIR
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        err << "usage: quarin-mkdata STAGE_DIR LANG_DIR TEMPLATES_DIR\n";
        return 2;
    }
    const QDir stage(args[1]);
    try {
        const auto languages = quarin::mkdata::ReadLanguageFolder(args[2]);
        const auto templates = quarin::mkdata::ReadTemplateFolder(args[3]);
        quarin::mkdata::WriteEmptyMainDatabase(
            stage.filePath(QStringLiteral("data/QUARINNEW.ABS")));
        quarin::mkdata::WriteSystemDatabase(stage.filePath(QStringLiteral("sys/Quarin_sys_18.abs")),
                                            templates);
        quarin::mkdata::WriteLanguageDatabase(
            stage.filePath(QStringLiteral("sys/Quarin_lang_18.abs")), languages);
    } catch (const quarin::mkdata::SourceError& e) {
        err << "error: " << e.Message() << "\n";
        return 1;
    } catch (const quarin::db::DbError& e) {
        err << "error: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
