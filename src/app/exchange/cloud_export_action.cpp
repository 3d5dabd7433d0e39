/*
 * Writes the given installations to the configured cloud folder and tells the user the outcome.
 * Folder and database are tested first, so nothing is exported without both; a failed file write
 * comes back in the result, a database error as an exception.
 */
#include "app/exchange/cloud_export_action.h"

#include <QFileInfo>

#include "app/shell/window_context.h"
#include "base/write_error.h"
#include "db/db_error.h"
#include "exchange/customer_csv.h"
#include "shell/data_module.h"
#include "shell/global_config.h"

namespace quarin {

void SendSelectionToCloud(WindowContext& context, const std::vector<std::int64_t>& installations) {
    const Services& services = context.services;
    const QString folder = context.config.CloudExportFolder;
    // A folder that does not exist counts as not configured; it is not created here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        services.prompter.ShowInfo(services.Text(u"formMdat", u"@KeineCloudConfig"));
        return;
    }
    db::Connection* database = context.data.Main();
    // Without an open database this ends with no message.
    if (database == nullptr)
        return;
    try {
        const exchange::CloudExportResult result =
            exchange::ExportToCloud(*database, installations, folder, services.progress,
                                    services.Text(u"FormExtern", u"@DATENEXPORT"));
        if (!result.ok) {
            services.prompter.ShowError(WriteErrorText(services, result.path));
            return;
        }
        // For 3 installations the message starts with "3", followed by a text, the full path and a
        // closing text on lines of their own.
        services.prompter.ShowInfo(QString::number(result.installations) + u' ' +
                                   services.Text(u"formMdat", u"@KundendatenIn") + u'\r' +
                                   QFileInfo(result.path).absoluteFilePath() + u'\r' +
                                   services.Text(u"formMdat", u"@exportiert"));
    } catch (const db::DbError& error) {
        services.prompter.ShowError(QString::fromUtf8(error.what()));
    }
}

}  // namespace quarin
