# What a desktop and a packager expect besides the programs (each installs itself where it is
# built): the launcher, the AppStream metadata, the icon in the hicolor theme, the manual
# pages, the README and the documents beside it, and the Debian documents; and the Debian
# package that `cpack -G DEB` makes of them.

set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(CPACK_PACKAGE_NAME norvexdb)

install(FILES res/desktop/org.norvexdb.Editor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(res/desktop/org.norvexdb.Editor.metainfo.xml
               ${packaging_dir}/org.norvexdb.Editor.metainfo.xml @ONLY)
install(FILES ${packaging_dir}/org.norvexdb.Editor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 256)
    install(FILES res/images/program_icon_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME norvexdb-editor.png)
endforeach()

# Manual pages, the changelog and the documents go compressed, without time stamps, as Debian
# wants them; the copyright stays plain.
set(man_pages docs/man/norvexdb.1 docs/man/norvexdb-editor.1 docs/man/norvexdb-demo.1)
set(documents README.md docs/architecture.md docs/database-layout.md docs/file-formats.md
    docs/journal.md docs/qa.md res/debian/changelog)
set(compressed_man_pages)
set(compressed_documents)
foreach(document IN LISTS man_pages documents)
    get_filename_component(name ${document} NAME)
    set(output ${packaging_dir}/${name}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/${document}' > '${output}'"
        DEPENDS ${PROJECT_SOURCE_DIR}/${document}
        VERBATIM)
    if(document IN_LIST man_pages)
        list(APPEND compressed_man_pages ${output})
    else()
        list(APPEND compressed_documents ${output})
    endif()
endforeach()
add_custom_target(norvex_documents ALL DEPENDS ${compressed_man_pages} ${compressed_documents})
install(FILES ${compressed_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_documents} res/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "NorvexDB Editor developers")
set(CPACK_PACKAGE_CONTACT "NorvexDB Editor developers <dev@norvexdb.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of an English-to-Russian translation database")
set(CPACK_PACKAGE_DESCRIPTION
    "NorvexDB Editor walks a translator through the records of a translation
database of dBase tables: the English source beside its Russian translation
and a comment, with the record's state, a window that re-binds translations
between twin records, and a technical English-Russian dictionary. Every
change is written whole or not at all. The companion command norvexdb
checks, compacts, searches, exports and imports the database.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries follow from the programs; the toolkit's platform plugins and the dialog font
# are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# The demo database's dictionary (the editor's first start writes the demo database; without
# the dictionary it holds a short built-in list of terms instead).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mueller7-dict")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
