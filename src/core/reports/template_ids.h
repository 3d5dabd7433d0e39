#pragma once

#include <QString>

namespace quarin::reports {

// The block templates every report may use; a report template takes its id
// from the measurement's family, kind and record version.
inline constexpr auto kHeaderTemplateId = "HEADER";
inline constexpr auto kAddressTemplateId = "ADDRESS";
inline constexpr auto kFootTemplateId = "FOOT";

// Family prefix, kind code and record version, zero-padded: "RQ1100201" for
// kind 2 version 1, "HW330201" for kind 302. A version of 0 counts as 1,
// because the first instruments wrote no version at all.
QString ReportTemplateId(int kind, int version);

// The same id with the version "00": the template that serves every version
// of a kind that has no template of its own.
QString AnyVersionTemplateId(const QString& id);

// The status bar text when a measurement has no template.
QString TemplateNotFoundText(const QString& id);

}  // namespace quarin::reports
