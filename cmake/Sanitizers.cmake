# The checked builds: -DORVEX_SANITIZE=ON (AddressSanitizer with UBSan) or -DORVEX_TSAN=ON
# (ThreadSanitizer). Their runtimes can't share a process, so one build takes one of them.
option(ORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORVEX_TSAN "Build with ThreadSanitizer" OFF)
if(ORVEX_SANITIZE AND ORVEX_TSAN)
  message(FATAL_ERROR "ORVEX_SANITIZE and ORVEX_TSAN can't be combined: configure one build folder for each")
endif()

# Links every program and shared library of a sanitizer build against one runtime. GCC links its
# shared runtime everywhere by itself; clang links a static one into programs only, so shared
# libraries (linked with --no-undefined) would miss its symbols: take clang's shared runtime,
# found through a run path, since it lies outside the loader's folders.
macro(orvex_sanitizer_link_options)
  add_link_options(${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                    OUTPUT_VARIABLE orvex_sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libsan "-Wl,-rpath,${orvex_sanitizer_runtime_dir}")
  endif()
endmacro()

if(ORVEX_SANITIZE)
  # The first undefined-behaviour report ends the test instead of scrolling past.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  orvex_sanitizer_link_options(-fsanitize=address,undefined)
endif()

if(ORVEX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  orvex_sanitizer_link_options(-fsanitize=thread)
  # Qt's libraries aren't instrumented: the memory calls they make themselves (their painting
  # threads allocate and copy) are not checked, what else they report from their own code is
  # listed in the suppressions file, and a report from ours fails the test at once.
  set(ORVEX_TSAN_OPTIONS
    "suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1")
endif()
