#pragma once

#include <span>

namespace quarin::reports {

// One row of the evaluation catalogue of the DIN heating-inspection standard 15378 printed on pages
// 2 and 3 of the kind-415 form. A null text is absent; a single blank counts as present (it still
// draws the row's cell lines).
struct CatalogueRow {
    const char16_t* mark;    // u"b" group heading (bold), u"v" continues the row above, or null
    const char16_t* number;  // "1.", "1.1", "a.", u"/" for a sub-item without number, or null
    const char16_t* text;
    const char16_t* points;
};

// 53 rows of the first catalogue page and 43 of the second.
std::span<const CatalogueRow> EvaluationCataloguePage2();
std::span<const CatalogueRow> EvaluationCataloguePage3();

}  // namespace quarin::reports
