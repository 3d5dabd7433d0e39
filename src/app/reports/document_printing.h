#pragma once

class QPrinter;

namespace quarin::reports {

class PageDocument;
struct OutputSettings;

// Prints `document` on `printer` (already chosen and set up): all pages or
// the page at `currentIndex` only, `copies` times (at least once), each copy
// in page order. Positions are taken from the paper's corner and moved by
// the printer offsets of the options. False when the job could not start.
bool PrintDocument(QPrinter& printer, const PageDocument& document, bool allPages, int currentIndex,
                   int copies, const OutputSettings& options);

}  // namespace quarin::reports
