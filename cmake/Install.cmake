# What `cmake --install` puts where, and the Debian package CPack makes of it.
#   bin/                               quelt-editor, quelt-rtf
#   lib/<multiarch>/quelt-editor/      the web viewer module (private: found from the
#                                      program's folder, not on the loader's path)
#   share/applications/                the desktop entry (documents it opens: RTF, text)
#   share/metainfo/                    the AppStream description
#   share/icons/hicolor/               the application icon, PNG at the usual sizes and SVG
#   share/man/man1/                    quelt-editor(1), quelt-rtf(1)
#   share/doc/quelt-editor/            copyright and changelog
# No system-information store is installed: /etc/quelt-editor/machine.reg is the
# administrator's to write, and the program answers without it.

set(QUELT_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(QUELT_GENERATED_DIR ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS quelt-editor quelt-rtf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QUELT_BUILD_VIEWER)
  install(TARGETS quelt_viewer LIBRARY DESTINATION ${QUELT_INSTALL_MODULEDIR})
endif()

install(FILES ${QUELT_DESKTOP_DIR}/quelt-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The screenshot the metainfo shows is taken by scripts/screenshot; its size goes
# into the description.
set(QUELT_SCREENSHOT ${QUELT_DESKTOP_DIR}/screenshot.png)
set(QUELT_SCREENSHOT_WIDTH 1200)
set(QUELT_SCREENSHOT_HEIGHT 900)
configure_file(${QUELT_DESKTOP_DIR}/example.quelt.QueltEditor.metainfo.xml.in
               ${QUELT_GENERATED_DIR}/example.quelt.QueltEditor.metainfo.xml @ONLY)
install(FILES ${QUELT_GENERATED_DIR}/example.quelt.QueltEditor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/quelt-editor.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/scalable/apps/quelt-editor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog go in compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(quelt_compressed)
function(quelt_compress source name)
  configure_file(${source} ${QUELT_GENERATED_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${QUELT_GENERATED_DIR}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${QUELT_GENERATED_DIR}/${name} > ${QUELT_GENERATED_DIR}/${name}.gz
    DEPENDS ${QUELT_GENERATED_DIR}/${name} VERBATIM)
  set(quelt_compressed ${quelt_compressed} ${QUELT_GENERATED_DIR}/${name}.gz PARENT_SCOPE)
endfunction()
quelt_compress(${CMAKE_SOURCE_DIR}/resources/man/quelt-editor.1 quelt-editor.1)
quelt_compress(${CMAKE_SOURCE_DIR}/resources/man/quelt-rtf.1 quelt-rtf.1)
quelt_compress(${QUELT_DESKTOP_DIR}/changelog.Debian.in changelog.Debian)
add_custom_target(quelt_install_files ALL DEPENDS ${quelt_compressed})
install(FILES ${QUELT_GENERATED_DIR}/quelt-editor.1.gz ${QUELT_GENERATED_DIR}/quelt-rtf.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUELT_DESKTOP_DIR}/copyright ${QUELT_GENERATED_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quelt-editor)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelt-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The QueltEditor developers")
set(CPACK_PACKAGE_CONTACT "The QueltEditor developers <developers@quelt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rich-text editor with a window for each document")
set(CPACK_PACKAGE_DESCRIPTION "QueltEditor is a small desktop editor for rich-text documents. One frame
holds any number of editor windows; each opens and saves RTF documents that
other word processors read and write, and plain text. It comes with a web
viewer for local pages and the quelt-rtf converter, which turns RTF into
text, HTML or PDF on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the release (quelt-editor_1.0.0-1_amd64.deb).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.quelt.example/")
# Libraries come from dpkg-shlibdeps over the program, the converter and the viewer
# module, so the web engine is among them (its shlibs entry brings the engine's
# helper process, libqt6webenginecore6-bin, along).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
