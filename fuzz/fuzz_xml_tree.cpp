// Measurement files come from analysers and from whoever sends one: any
// bytes must give a tree or an error with a line, and the tree must hang
// together (each child one level below the parent that holds it).
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "exchange/xml_tree.h"

namespace {

void Check(const quarin::exchange::XmlTag& tag) {
    for (const auto& child : tag.Children()) {
        if (child->Parent() != &tag || child->Depth != tag.Depth + 1)
            std::abort();
        const quarin::exchange::XmlTag* iterator = nullptr;
        if (tag.FindChild(child->Name, &iterator) == nullptr)
            std::abort();
        Check(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarin::exchange::XmlDocument document;
    document.LoadBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    document.Parse();
    if (document.Status() != quarin::exchange::XmlStatus::Read &&
        document.Status() != quarin::exchange::XmlStatus::ParseError)
        std::abort();
    if (document.Status() == quarin::exchange::XmlStatus::ParseError &&
        document.ErrorMessage().isEmpty())
        std::abort();
    Check(document.Root());
    static_cast<void>(document.DumpTree());
    return 0;
}
