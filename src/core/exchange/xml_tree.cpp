/*
 * Builds a tree of elements from the bytes of an XML file and answers queries on it. Loading
 * stores the bytes, and Parse then replaces the tree, log and error fields, using a stack of the
 * elements still open. The status goes from Loaded to Read or ParseError. Queries compare names
 * exactly against upper-case ones, so callers must pass upper case. Pointers into the tree end
 * with the document or the next Parse.
 */
#include "exchange/xml_tree.h"

#include <QFile>
#include <QXmlStreamReader>

namespace quarin::exchange {
namespace {

// These are the four characters XML counts as white space; a no-break space is therefore kept as
// text.
bool IsXmlBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Blanks at the end stay, so callers that compare the text have to trim it themselves.
QString DropLeadingBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && IsXmlBlank(text[start]))
        ++start;
    return text.mid(start);
}

// The name keeps its prefix, so "x:id" becomes "X:ID"; the value keeps its case.
void TakeAttributes(const QXmlStreamAttributes& from, XmlTag& to) {
    for (const QXmlStreamAttribute& attribute : from)
        to.Attributes.push_back(
            {attribute.qualifiedName().toString().toUpper(), attribute.value().toString()});
}

// Lines are numbered from 1, and a number outside the text gives an empty string. The carriage
// return of a Windows line end is dropped.
QString LineText(const QByteArray& bytes, int number) {
    if (number < 1)
        return {};
    const QList<QByteArray> lines = bytes.split('\n');
    if (number > lines.size())
        return {};
    QByteArray line = lines[number - 1];
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace

// Each child is allocated on its own, so its address holds while `children_` grows; the stack in
// Parse and the `parent_` pointers rely on that.
XmlTag& XmlTag::AddChild(const QString& name) {
    auto child = std::make_unique<XmlTag>();
    child->Name = name;
    child->Depth = Depth + 1;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

// With children A, B, A, repeated calls for "A" give the first, the third and then null. After
// null the next call starts again at the first, so a loop must stop there. `*iterator` must be
// null or point to a living element, because its parent is read.
const XmlTag* XmlTag::FindChild(QStringView name, const XmlTag** iterator) const {
    size_t from = 0;
    if (*iterator != nullptr && (*iterator)->parent_ == this) {
        for (size_t i = 0; i < children_.size(); ++i) {
            if (children_[i].get() == *iterator) {
                from = i + 1;
                break;
            }
        }
    }
    for (size_t i = from; i < children_.size(); ++i) {
        if (children_[i]->Name == name) {
            *iterator = children_[i].get();
            return *iterator;
        }
    }
    *iterator = nullptr;
    return nullptr;
}

const XmlTag* XmlTag::FirstChild(QStringView name) const {
    const XmlTag* iterator = nullptr;
    return FindChild(name, &iterator);
}

// A missing child and an empty one both give empty text; HasChild tells them apart.
QString XmlTag::ChildText(QStringView name) const {
    const XmlTag* child = FirstChild(name);
    return child ? child->Text : QString();
}

// The first match wins, which matters for attributes such as "id" and "ID" that become equal in
// upper case. HasAttribute tells a missing one from an empty one.
QString XmlTag::AttributeValue(QStringView name) const {
    for (const XmlAttribute& attribute : Attributes) {
        if (attribute.Name == name)
            return attribute.Value;
    }
    return {};
}

bool XmlTag::HasAttribute(QStringView name) const {
    for (const XmlAttribute& attribute : Attributes) {
        if (attribute.Name == name)
            return true;
    }
    return false;
}

bool XmlDocument::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadBytes(file.readAll());
    return true;
}

// The tree of an earlier Parse stays in place until Parse is called again.
void XmlDocument::LoadBytes(QByteArray bytes) {
    bytes_ = std::move(bytes);
    status_ = XmlStatus::Loaded;
}

// Takes the reader's tokens one by one: a start tag adds a child and pushes it, an end tag sets
// the text and pops it. Can be called again, since it resets its results first.
void XmlDocument::Parse() {
    root_ = XmlTag();
    log_.clear();
    errorMessage_.clear();
    errorLine_.clear();
    errorLineNumber_ = 0;
    // Counts line feeds plus one, so "a\nb" is two lines, and so is "a\n"; empty input is zero.
    log_.push_back(QString::number(bytes_.isEmpty() ? 0 : bytes_.count('\n') + 1) +
                   QStringLiteral(" Lines"));

    QXmlStreamReader reader(bytes_);
    // The root lies at the bottom and is not popped, so `open.back()` is always valid.
    std::vector<XmlTag*> open{&root_};
    // Text seen since the current element opened or its last child closed.
    QString pending;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
            case QXmlStreamReader::StartDocument: {
                const QString version = reader.documentVersion().toString();
                if (!version.isEmpty())
                    root_.Attributes.push_back({QStringLiteral("VERSION"), version});
                const QString encoding = reader.documentEncoding().toString();
                if (!encoding.isEmpty())
                    root_.Attributes.push_back({QStringLiteral("ENCODING"), encoding});
                if (reader.isStandaloneDocument())
                    root_.Attributes.push_back(
                        {QStringLiteral("STANDALONE"), QStringLiteral("yes")});
                for (const XmlAttribute& attribute : root_.Attributes)
                    log_.push_back(QStringLiteral(" - Attr ") + attribute.Name + u'=' +
                                   attribute.Value);
                break;
            }
            case QXmlStreamReader::StartElement: {
                XmlTag& child = open.back()->AddChild(reader.qualifiedName().toString().toUpper());
                TakeAttributes(reader.attributes(), child);
                open.push_back(&child);
                // Drops the text before a child: in "<A>x<B>y</B>z</A>", B gets "y" and A gets
                // "z".
                pending.clear();
                break;
            }
            case QXmlStreamReader::Characters:
                // Appends because the reader may deliver the text of one element in several
                // pieces.
                pending += reader.text();
                break;
            case QXmlStreamReader::EndElement: {
                XmlTag* current = open.back();
                current->Text = DropLeadingBlanks(pending);
                log_.push_back(QString::number(current->Depth) + u' ' + current->Name + u'=' +
                               current->Text);
                for (const XmlAttribute& attribute : current->Attributes)
                    log_.push_back(QStringLiteral(" -- Attr ") + attribute.Name + u'=' +
                                   attribute.Value);
                if (open.size() > 1)
                    open.pop_back();
                pending.clear();
                break;
            }
            default:
                break;
        }
    }
    // The innermost open element gets its text here, while its open ancestors keep an empty one.
    // None of them is in the log, which is written at end tags.
    if (reader.hasError()) {
        // The element open at the fault keeps the text read so far.
        if (open.size() > 1)
            open.back()->Text = DropLeadingBlanks(pending);
        status_ = XmlStatus::ParseError;
        errorMessage_ = reader.errorString();
        errorLineNumber_ = static_cast<int>(reader.lineNumber());
        errorLine_ = LineText(bytes_, errorLineNumber_);
    } else {
        status_ = XmlStatus::Read;
    }
    log_.push_back(StatusText());
    log_.push_back(errorMessage_);
}

QString XmlDocument::StatusText() const {
    switch (status_) {
        case XmlStatus::Created:
            return QStringLiteral("Created");
        case XmlStatus::Loaded:
            return QStringLiteral("Loaded");
        case XmlStatus::Read:
            return QStringLiteral("Succesful read");
        case XmlStatus::ParseError:
            return QStringLiteral("Parse error");
    }
    return {};
}

// Walks depth first, so an element's line and attributes come before its children.
QStringList XmlDocument::DumpTree() const {
    QStringList lines;
    struct Walk {
        QStringList& lines;
        void Tag(const XmlTag& tag) const {
            // The root and the top-level elements both get no indent; depth 3 gets four blanks.
            const QString indent(2 * std::max(0, tag.Depth - 1), u' ');
            // The root has no name of its own, so just its attributes are listed.
            if (tag.Depth > 0)
                lines.push_back(indent + tag.Name + QStringLiteral(" = ") + tag.Text);
            for (const XmlAttribute& attribute : tag.Attributes)
                lines.push_back(indent + QStringLiteral("- ") + attribute.Name +
                                QStringLiteral(" = ") + attribute.Value);
            for (const std::unique_ptr<XmlTag>& child : tag.Children())
                Tag(*child);
        }
    };
    Walk{lines}.Tag(root_);
    return lines;
}

}  // namespace quarin::exchange
