#include <gtest/gtest.h>

#include <QLocale>
#ifdef QUARIN_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A locale with a decimal comma catches any formatting that follows it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("QUARIN"));
    TestApplication::setApplicationName(QStringLiteral("QUARIN-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
