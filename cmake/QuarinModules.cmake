# Qt's and gtest's headers dominate compile time, so every target kind gets a
# precompiled header of the system headers its sources use most. Only system
# headers go in: a change to one of ours must not rebuild everything.
# Every core module shares one precompiled header built for quarin_base.
set(QUARIN_PCH_HEADERS <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QString> <QStringList>
                       <QVariant> <memory> <optional> <vector> <functional>)
# The windows (quarin_app and the program).
set(QUARIN_APP_PCH_HEADERS ${QUARIN_PCH_HEADERS} <QApplication> <QCheckBox> <QComboBox> <QDialog>
                           <QFileInfo> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QLabel>
                           <QLineEdit> <QPlainTextEdit> <QPushButton> <QTableView> <QTimer>
                           <QToolButton> <QVBoxLayout> <QWidget>)
# quarin-cli and quarin-sim (quarin-mkdata's five files build faster without one).
set(QUARIN_TOOL_PCH_HEADERS ${QUARIN_PCH_HEADERS} <QFile> <QFileInfo> <QTextStream> <algorithm>
                            <array>)
# Test programs; those with WIDGETS add the widget headers.
set(QUARIN_TEST_PCH_HEADERS <gtest/gtest.h> ${QUARIN_PCH_HEADERS} <QDir> <QFile> <QFileInfo>
                            <QProcess> <QTemporaryDir>)
set(QUARIN_WIDGET_TEST_PCH_HEADERS ${QUARIN_TEST_PCH_HEADERS} <QApplication> <QCheckBox> <QComboBox>
                                   <QGroupBox> <QLabel> <QLineEdit> <QPushButton> <QTableView>)

# Shared build rules: warning flags, sanitizers, and one static library per core
# subsystem so that each layer's dependencies are explicit.

# -Wnull-dereference is left out: at -O2 and above GCC 12 reports false
# positives inside Qt's own containers.
function(quarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  if(QUARIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QUARIN_FUZZ)
  # Core code is instrumented for coverage; the fuzz targets add the driver.
  # The first UBSan error ends the run, so a finding is never scrolled past.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUARIN_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the large sanitizer-instrumented test programs in a fraction of
# the default linker's time (Debian: package lld). Without it the default
# linker is used.
option(QUARIN_USE_LLD "Link with lld where the compiler can use it" ON)
if(QUARIN_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QUARIN_HAVE_LLD)
  if(QUARIN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# quarin_core_module(<name> DEPS <targets...>)
# Builds every .cpp of the calling folder into quarin_<name>.
function(quarin_core_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp")
  file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*/*.h")
  add_library(quarin_${name} STATIC ${_sources} ${_headers})
  target_include_directories(quarin_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src/core" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(quarin_${name} PUBLIC ${ARG_DEPS})
  set_target_properties(quarin_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  quarin_warnings(quarin_${name})
  if(name STREQUAL "base")
    target_precompile_headers(quarin_base PRIVATE ${QUARIN_PCH_HEADERS})
  elseif(_sources)
    target_precompile_headers(quarin_${name} REUSE_FROM quarin_base)
  endif()
  quarin_register_core_module(${name})
endfunction()

# quarin_test(<subsystem> DEPS <targets...>)
# One test program per subsystem, from every .cpp of the calling folder.
# WIDGETS: the test main creates a QApplication (offscreen) instead of a QGuiApplication.
function(quarin_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${name} ${_sources})
  if(ARG_WIDGETS)
    target_link_libraries(test_${name} PRIVATE quarin_test_main_widgets)
  else()
    target_link_libraries(test_${name} PRIVATE quarin_test_main)
  endif()
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(test_${name} PRIVATE quarin_test_support ${ARG_DEPS})
  target_compile_definitions(test_${name} PRIVATE
      QUARIN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
      QUARIN_STAGE_DIR="${QUARIN_STAGE_DIR}"
      QUARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  quarin_warnings(test_${name})
  # Each test program has its own paths compiled in, so its flags differ from
  # every other's: it builds its own precompiled header rather than reusing one.
  # Building one costs about as much as compiling four or five test files
  # without it, so small test programs go without.
  list(LENGTH _sources _count)
  if(_count GREATER_EQUAL 6)
    if(ARG_WIDGETS)
      target_precompile_headers(test_${name} PRIVATE ${QUARIN_WIDGET_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(test_${name} PRIVATE ${QUARIN_TEST_PCH_HEADERS})
    endif()
  endif()
  # Tests read the staged program folder (shipped databases, config.ini).
  if(TARGET quarin_shipped_data)
    add_dependencies(test_${name} quarin_shipped_data)
  endif()
  gtest_discover_tests(test_${name}
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUARIN_PROGRAM_DIR=${QUARIN_STAGE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                 TIMEOUT 300)
endfunction()

# Every core module registers itself; quarin_core links them all.
function(quarin_register_core_module name)
  set_property(GLOBAL APPEND PROPERTY QUARIN_CORE_MODULES quarin_${name})
endfunction()

# quarin_test_runs_programs(<test target>)
# End-to-end tests start quarin-sim and quarin-cli: build them first and tell
# the test where they and the simulator's fixtures are.
function(quarin_test_runs_programs target)
  add_dependencies(${target} quarin-sim quarin-cli)
  target_compile_definitions(${target} PRIVATE
      QUARIN_SIM_PATH="$<TARGET_FILE:quarin-sim>"
      QUARIN_SIM_FIXTURES="${PROJECT_SOURCE_DIR}/tools/sim/fixtures"
      QUARIN_CLI_PATH="$<TARGET_FILE:quarin-cli>")
endfunction()
