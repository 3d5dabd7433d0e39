#pragma once

#include <QString>
#include <array>

namespace quarin {

// One row of the language database: a key's text in the six languages, in
// the order of kLanguages (DE EN IT SP FR IC).
struct TextRow {
    std::array<QString, 6> texts;

    const QString& In(int languageIndex) const { return texts[static_cast<size_t>(languageIndex)]; }
};

// The text for code (GetText): the current language, then "EN", then "DE";
// a text of blanks counts as present. Returned as stored.
QString ChooseCodeText(const TextRow& row, int languageIndex);

// The text for a window's component: the current language; when it is empty
// or blanks, "IT" for Swiss Italian; then "EN"; then "DE" whatever it holds.
// Decoded for display (see DecodeStoredText).
QString ChooseWindowText(const TextRow& row, int languageIndex);

// Stored texts encode line breaks: "|" is a carriage return, a "|" right
// after such a converted "|" a line feed (so "||" is CR LF), "§" a literal
// "|", and a lone "." an empty text.
QString DecodeStoredText(const QString& stored);
// The opposite direction, used by the language editor: CR and LF each become
// "|", "|" becomes "§", an empty text ".".
QString EncodeStoredText(const QString& text);

}  // namespace quarin
