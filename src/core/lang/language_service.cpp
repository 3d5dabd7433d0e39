#include "lang/language_service.h"

#include "lang/languages.h"

namespace quarin {

LanguageService::LanguageService(SourceFactory factory) : factory_(std::move(factory)) {}

LanguageService::~LanguageService() = default;

LanguageTextSource* LanguageService::Source() const {
    // A failed attach (the file was being replaced, a lock) is tried again
    // at the next lookup; giving up for good would leave the rest of the run
    // showing keys.
    if (!source_ && factory_)
        source_ = factory_();
    return source_.get();
}

QString LanguageService::GetText(QStringView window, QStringView key) const {
    if (!enabled_)
        return key.toString();
    LanguageTextSource* source = Source();
    if (!source)
        return key.toString();
    const std::optional<TextRow> row = source->Find(window.toString(), key.toString());
    if (!row)
        return key.toString();
    return ChooseCodeText(*row, languageIndex_);
}

std::optional<QString> LanguageService::WindowText(const QString& window,
                                                   const QString& key) const {
    if (!enabled_)
        return std::nullopt;
    LanguageTextSource* source = Source();
    if (!source)
        return std::nullopt;
    const std::optional<TextRow> row = source->Find(window, key);
    if (!row)
        return std::nullopt;
    return ChooseWindowText(*row, languageIndex_);
}

QString LanguageService::SetLanguage(const QString& code) {
    const LanguageInfo& info = LanguageForCode(code);
    languageIndex_ = info.index;
    return QString::fromLatin1(info.code);
}

QString LanguageService::LanguageCode() const {
    return QString::fromLatin1(kLanguages[static_cast<size_t>(languageIndex_)].code);
}

void LanguageService::Detach() {
    source_.reset();
}

}  // namespace quarin
