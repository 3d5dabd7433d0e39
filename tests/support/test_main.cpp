#include <gtest/gtest.h>

#include <QLocale>
#ifdef QUARIN_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

// Options AddressSanitizer reads at start-up, whatever the environment
// (ctest passes discovered tests only the first entry of their environment
// list). GCC 12's leak checker misreads glibc's dynamic TLS of the plugins Qt loads
// at run time (the JPEG writer) and crashes in its own tracer after the
// tests have passed; none of our objects live there, so it is not followed.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:intercept_tls_get_addr=0";
}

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
