#pragma once

#include <QString>
#include <vector>

// The shipped report templates of data/templates: "templates.tsv" lists one
// template a line (ID, Titel, Messart, Version, Geraet, tab-separated, after
// that header line), and "<ID>.psc" beside it holds the template text.
namespace quarin::mkdata {

inline constexpr auto kTemplateManifestName = "templates.tsv";

struct TemplateEntry {
    QString id;
    QString title;
    int kind = 0;  // Messart
    int version = 0;
    QString instrument;  // Geraet
    QString text;        // lines joined by CR LF, as the template processor reads them
};

// Raises SourceError naming the file and line.
std::vector<TemplateEntry> ReadTemplateFolder(const QString& folder);

}  // namespace quarin::mkdata
