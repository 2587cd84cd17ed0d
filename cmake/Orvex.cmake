# Shared build helpers: every library and test folder is declared through these.

# --- Build cost -----------------------------------------------------------------------------
# Most of a translation unit's time goes into the Qt and GoogleTest headers, so each layer that
# includes them precompiles one header set, made once by a small host target and reused by every
# target of the layer (REUSE_FROM needs the same compile flags, which all targets share here).
# Unity batches (CMAKE_UNITY_BUILD, on by default in the top CMakeLists.txt) then parse the rest
# once per batch instead of once per file. Libraries on the standard library alone (system code)
# take no precompiled header: in unity batches loading one cost more than parsing those headers.
# Off by default: with GCC 12 the sets are 90-240 MB each, and a clean unity build took about
# 1.7 times the processor time with them than without (707 s against 414 s); -DORVEX_PCH=ON
# turns them on where a faster compiler or a smaller set makes them pay.
option(ORVEX_PCH "Precompile one header set per layer" OFF)

set(ORVEX_PCH_std
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span> <string>
  <string_view> <thread> <unordered_map> <utility> <vector>)
set(ORVEX_PCH_gui ${ORVEX_PCH_std}
  <QtCore/QObject> <QtCore/QString> <QtGui/QColor> <QtGui/QFont> <QtGui/QFontMetrics>
  <QtGui/QGuiApplication> <QtGui/QImage> <QtGui/QPainter> <QtGui/QPixmap> <QtGui/QRegion>)
set(ORVEX_PCH_widgets ${ORVEX_PCH_gui}
  <QtCore/QPointer> <QtCore/QTimer> <QtGui/QKeyEvent> <QtGui/QMouseEvent>
  <QtWidgets/QApplication> <QtWidgets/QLineEdit> <QtWidgets/QScrollBar> <QtWidgets/QWidget>)
set(ORVEX_PCH_LIBS_std)
set(ORVEX_PCH_LIBS_gui Qt6::Gui)
set(ORVEX_PCH_LIBS_widgets Qt6::Widgets)
# Libraries choose gui or widgets (or none); tests default to std, the standard library with
# GoogleTest.
set(ORVEX_PCH_LIBRARY_LAYERS gui widgets)
set(ORVEX_PCH_TEST_LAYERS std gui widgets)

function(_orvex_pch_host name libs)
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Host of a precompiled header set.\n")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PUBLIC ${libs})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
endfunction()

if(ORVEX_PCH)
  foreach(layer ${ORVEX_PCH_LIBRARY_LAYERS})
    _orvex_pch_host(orvex_pch_${layer} "${ORVEX_PCH_LIBS_${layer}}" ${ORVEX_PCH_${layer}})
  endforeach()
  foreach(layer ${ORVEX_PCH_TEST_LAYERS})
    _orvex_pch_host(orvex_pch_test_${layer} "${ORVEX_PCH_LIBS_${layer}};GTest::gtest;GTest::gmock"
      ${ORVEX_PCH_${layer}} <gtest/gtest.h> <gmock/gmock.h>)
  endforeach()
endif()

# Reuses the precompiled header set of `layer` for `target` (`kind`: library or test).
function(_orvex_use_pch target kind layer)
  if(kind STREQUAL "test")
    set(layers ${ORVEX_PCH_TEST_LAYERS})
    set(host orvex_pch_test_)
    if(NOT layer)
      set(layer std)
    endif()
  else()
    set(layers ${ORVEX_PCH_LIBRARY_LAYERS})
    set(host orvex_pch_)
  endif()
  if(NOT layer OR NOT ORVEX_PCH)
    return()
  endif()
  if(NOT layer IN_LIST layers)
    message(FATAL_ERROR "${target}: unknown header layer '${layer}' (one of ${layers})")
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host}${layer})
endfunction()

# Qt's moc runs only for the targets whose files declare Q_OBJECT, Q_GADGET or Q_NAMESPACE:
# scanning every target cost a twentieth of a clean build while no file needed it. Re-run
# cmake after the first such macro enters an existing file (a new file re-runs it by itself).
function(_orvex_automoc target dir)
  file(GLOB_RECURSE candidates ${dir}/*.h ${dir}/*.cpp)
  foreach(f ${candidates})
    file(STRINGS ${f} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hit)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# orvex_library(NAME <target> DIR <folder> [SHARED] [LIBS <targets...>] [EXCLUDE <subfolders...>]
#               [PCH gui|widgets])
# Builds every .cpp below DIR into one library; headers are included from the tree root.
# A file that can't join a unity batch is excluded by name in its folder's CMakeLists.txt:
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)  # reason
function(orvex_library)
  cmake_parse_arguments(A "SHARED" "NAME;DIR;PCH" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${A_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    # A folder still without code is a library already, so dependents can link it.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${srcs})
  else()
    add_library(${A_NAME} STATIC ${srcs})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
  _orvex_use_pch(${A_NAME} library "${A_PCH}")
  _orvex_automoc(${A_NAME} ${A_DIR})
endfunction()

# orvex_tests(NAME <target> DIR <folder> [OWN_MAIN] [LIBS <targets...>] [PCH std|gui|widgets]
#             [NOT_UNDER_ASAN <tests...>])
# One test executable per folder of the tree; OWN_MAIN when the folder brings its main().
# NOT_UNDER_ASAN names tests (Suite.Name) the AddressSanitizer build runs apart, in one test
# with the browser engine's known reports off; say why there.
function(orvex_tests)
  cmake_parse_arguments(A "OWN_MAIN" "NAME;DIR;PCH" "LIBS;NOT_UNDER_ASAN" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${A_NAME} PRIVATE
    ORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ORVEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(A_OWN_MAIN)
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  # Each test program publishes in a runtime folder of its own (tests/fixtures/RuntimeFolder.h).
  # Kept out of the unity batches: they stay as they were and the folder is made in one place.
  set(runtime_folder ${PROJECT_SOURCE_DIR}/tests/fixtures/RuntimeFolder.cpp)
  set_source_files_properties(${runtime_folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${A_NAME} PRIVATE ${runtime_folder})
  _orvex_use_pch(${A_NAME} test "${A_PCH}")
  _orvex_automoc(${A_NAME} ${A_DIR})
  if(ORVEX_SANITIZE)
    target_sources(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizer/LsanSuppressions.cpp)
    # The HTTP transfers loaded at start, not with the first one: LeakSanitizer's check at the
    # end crashes walking the thread-local storage of a libcurl opened later (LLVM 14).
    target_link_libraries(${A_NAME} PRIVATE -Wl,--push-state,--no-as-needed plat_http -Wl,--pop-state)
  endif()
  set(filter "*")
  if(ORVEX_SANITIZE AND A_NOT_UNDER_ASAN)
    list(JOIN A_NOT_UNDER_ASAN ":" left_out)
    set(filter "-${left_out}")
  endif()
  # One value per property: the discovered tests' properties take no lists. The label names the
  # test program, so `ctest -L` picks programs.
  set(properties ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300 LABELS ${A_NAME})
  if(ORVEX_TSAN)
    list(APPEND properties ENVIRONMENT_MODIFICATION "TSAN_OPTIONS=set:${ORVEX_TSAN_OPTIONS}")
  endif()
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${filter}"
    PROPERTIES ${properties})
  # A program that lists no test (a second main() linked in, say) would make no test at all and
  # pass unseen: this one fails then.
  add_test(NAME ${A_NAME}_lists_its_tests COMMAND ${A_NAME} --gtest_list_tests)
  set_tests_properties(${A_NAME}_lists_its_tests PROPERTIES LABELS ${A_NAME}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen PASS_REGULAR_EXPRESSION "\\.\n  [A-Za-z_]")
  # The tests left out above run together in one test of their own, with the browser engine's
  # known reports off: its new/delete size mismatch (no suppression file takes that kind by frame,
  # so the check is off for this run alone) and its leaks (named by the engine's library).
  if(ORVEX_SANITIZE AND A_NOT_UNDER_ASAN)
    add_test(NAME ${A_NAME}_browser_engine COMMAND ${A_NAME} --gtest_filter=${left_out})
    set_tests_properties(${A_NAME}_browser_engine PROPERTIES TIMEOUT 600 LABELS ${A_NAME}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=new_delete_type_mismatch=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/browser-engine.lsan.supp")
  endif()
endfunction()
