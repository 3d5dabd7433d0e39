#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace quarin::exchange {

struct XmlAttribute {
    QString Name;  // upper case
    QString Value;
};

// One element of a measurement file. Names are upper-cased when read, so the
// queries compare exactly.
class XmlTag {
public:
    QString Name;
    // The text after the element's last child (all of it for an element
    // without children), leading whitespace dropped.
    QString Text;
    int Depth = 0;  // the root is 0, top-level elements 1
    std::vector<XmlAttribute> Attributes;

    const XmlTag* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<XmlTag>>& Children() const { return children_; }
    XmlTag& AddChild(const QString& name);

    // The next child named `name` after `*iterator` when that is a child of
    // this element, else the first one; sets `*iterator` to it (null when
    // there is none).
    const XmlTag* FindChild(QStringView name, const XmlTag** iterator) const;
    const XmlTag* FirstChild(QStringView name) const;
    QString ChildText(QStringView name) const;
    QString AttributeValue(QStringView name) const;
    bool HasAttribute(QStringView name) const;
    bool HasChild(QStringView name) const { return FirstChild(name) != nullptr; }

private:
    XmlTag* parent_ = nullptr;
    std::vector<std::unique_ptr<XmlTag>> children_;
};

enum class XmlStatus { Created = 0, Loaded = 1, Read = 2, ParseError = 3 };

// A measurement file read into an element tree. The root's attributes are
// those of the XML declaration, its children the top-level elements. A
// malformed file keeps the tree read up to the fault.
class XmlDocument {
public:
    // Reads the file; false (status unchanged) when it cannot be read.
    bool Load(const QString& path);
    void LoadBytes(QByteArray bytes);
    void Parse();

    XmlStatus Status() const { return status_; }
    QString StatusText() const;
    QString ErrorMessage() const { return errorMessage_; }
    int ErrorLineNumber() const { return errorLineNumber_; }
    // The text of the line where parsing stopped.
    QString ErrorLine() const { return errorLine_; }
    const XmlTag& Root() const { return root_; }
    // What Parse saw: the line count, one line per element as it closed,
    // then the status text and the error message.
    const QStringList& Log() const { return log_; }
    // The tree, two blanks more per level: "NAME = text", "- ATTR = value".
    QStringList DumpTree() const;

private:
    QByteArray bytes_;
    XmlStatus status_ = XmlStatus::Created;
    QString errorMessage_;
    int errorLineNumber_ = 0;
    QString errorLine_;
    XmlTag root_;
    QStringList log_;
};

}  // namespace quarin::exchange
