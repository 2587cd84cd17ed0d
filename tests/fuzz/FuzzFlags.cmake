# Every library of a fuzz build is instrumented for libFuzzer's coverage and checked by
# AddressSanitizer and UBSan; the first UBSan report stops the run like a crash.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORVEX_FUZZ needs clang (libFuzzer): configure with CXX=clang++ CC=clang")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
orvex_sanitizer_link_options(-fsanitize=address,undefined)
