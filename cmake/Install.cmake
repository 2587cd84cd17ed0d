# `cmake --install <build> [--prefix <prefix>]`: the program folder as the build lays it out, in
# <prefix>/lib/orvex, with a desktop entry and the program's icon under <prefix>/share, so the
# terminal starts from the desktop's menu. The program keeps its settings and market data in
# its own folder, so a prefix the user can write to (~/.local, /opt/...) is the one to take.
include(GNUInstallDirs)
set(ORVEX_INSTALL_FOLDER ${CMAKE_INSTALL_LIBDIR}/orvex)

# The programs and the libraries they link or load by name from their folder (CMakeLists.txt).
install(TARGETS ${orvex_installed_targets}
  RUNTIME DESTINATION ${ORVEX_INSTALL_FOLDER}
  LIBRARY DESTINATION ${ORVEX_INSTALL_FOLDER})
install(TARGETS exchange RUNTIME DESTINATION ${ORVEX_INSTALL_FOLDER}/Exchange)
# The build's program folder is laid out as the installed one, so both carry the installed run
# path. A build path rewritten at install would be padded with empty entries, and the loader
# reads an empty entry as the working folder: every start looked for each system library there
# (and would have loaded one placed there).
set_target_properties(${orvex_installed_targets} exchange PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
# The files shipped beside the program, then the market pages and formulas the build writes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/shipped/ DESTINATION ${ORVEX_INSTALL_FOLDER})
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORVEX_INSTALL_FOLDER}\")
  foreach(tool \"$<TARGET_FILE:pagefiles>\" \"$<TARGET_FILE:formulaset>\")
    execute_process(COMMAND \${tool} \${folder} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"\${tool} could not write into \${folder}\")
    endif()
  endforeach()
")

# The desktop entry names the program by its installed path, known only once the prefix is.
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/orvex.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(CODE "
  set(ORVEX_INSTALLED_FOLDER \"\${CMAKE_INSTALL_PREFIX}/${ORVEX_INSTALL_FOLDER}\")
  set(ORVEX_INSTALLED_PROGRAM \"\${ORVEX_INSTALLED_FOLDER}/orvex\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/orvex.desktop\")
  configure_file(\"${PROJECT_SOURCE_DIR}/app/desktop/orvex.desktop.in\" \"\${entry}\" @ONLY)
  message(STATUS \"Installing: \${entry}\")
")
