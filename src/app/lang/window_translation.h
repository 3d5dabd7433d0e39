#pragma once

#include <QString>

class QWidget;

namespace quarin {

class LanguageService;

// Marks a widget as a frame: a container that translates itself under its
// own window name, so the walk of its parent window leaves its components
// alone (as a frame's components belong to the frame, not the window).
void MarkAsFrame(QWidget* widget);
bool IsFrame(const QWidget* widget);

// Translates the window or frame whose object name is `componentName`
// (letter case ignored) with the texts stored under `windowName`. Windows
// and the frames inside them are searched among the application's top-level
// widgets. Nothing happens while translation is off or when no such window
// or frame exists; a component without a row keeps its text.
void TranslateWindowAs(const LanguageService& service, const QString& windowName,
                       const QString& componentName);
void TranslateWindow(const LanguageService& service, const QString& name);

// The open window (a top-level widget) or frame of that name, letter case
// ignored; null when none is open.
QWidget* FindWindowOrFrame(const QString& componentName);

// Translates `root` directly (a window or frame the caller already holds).
void TranslateWidgetTree(const LanguageService& service, QWidget* root, const QString& windowName);

}  // namespace quarin
