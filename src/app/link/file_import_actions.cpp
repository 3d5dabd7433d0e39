#include "app/link/instrument_actions.h"
#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "app/views/view_targets.h"
#include "db/connection.h"
#include "exchange/mbin_import.h"
#include "exchange/measurement_file_import.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

// The dialog's buttons "XML Daten einlesen" and "Cloud Daten einlesen": an
// analyser's measurement file, or several cloud files, chosen by the user
// (or a file named on the command line), imported into the program's main
// database. The transfer log is shown when the import met
// problems; the measurement list shows what came in.
namespace quarin {
namespace {

void ImportChosenXmlFile(InstrumentActionContext& context) {
    WindowContext& window = *context.window;
    const Services& services = window.services;
    // A file named on the command line is imported without asking.
    const QString path =
        !context.startFile.isEmpty()
            ? context.startFile
            : services.prompter.ChooseOpenFile(services.Text(u"FormGer", u"@XMLDATEIWAEHLEN"),
                                               services.Text(u"FormGer", u"OpenDialogXML_F"),
                                               window.config.ProgramFolder);
    if (path.isEmpty())
        return;
    services.log.ClearLog();
    records::DuplicateGate gate;
    exchange::FileImportOptions options;
    options.takeCustomerAddress = window.config.TakeCustomerAddress;
    {
        const SyncViewPause pause(window.workspace);
        const exchange::FileImportReport report =
            exchange::ImportXmlFile(path, *ActionDatabase(context), services, gate, options);
        if (report.Failed())
            services.log.ShowLog();
    }
    ShowAfterTransfer(window.workspace, WindowEntry::Measurements);
}

void ImportChosenCloudFiles(InstrumentActionContext& context) {
    WindowContext& window = *context.window;
    const Services& services = window.services;
    const QStringList files =
        !context.startFile.isEmpty()
            ? QStringList{context.startFile}
            : services.prompter.ChooseOpenFiles(services.Text(u"FormGer", u"@CLOUDDATEIWAEHLEN"),
                                                services.Text(u"FormGer", u"OpenDialogMBin_F"),
                                                window.config.CloudImportFolder);
    if (files.isEmpty())
        return;
    services.log.ClearLog();
    records::DuplicateGate gate;
    exchange::FileImportOptions options;
    options.takeCustomerAddress = window.config.TakeCustomerAddress;
    options.picturesFolder = window.config.PicturesFolder;
    options.importBackupFolder = window.config.ImportBackupFolder;
    const exchange::FileImportReport report =
        exchange::ImportMBinFiles(files, *ActionDatabase(context), services, gate, options);
    if (report.Failed())
        services.log.ShowLog();
    ShowAfterTransfer(window.workspace, WindowEntry::Measurements);
}

}  // namespace

InstrumentAction MakeImportCloudAction() {
    return {InstrumentButton::ImportCloud, &ImportChosenCloudFiles, &ActionDatabaseOpen};
}

InstrumentAction MakeImportXmlAction() {
    return {InstrumentButton::ImportXml, &ImportChosenXmlFile, &ActionDatabaseOpen};
}

}  // namespace quarin
