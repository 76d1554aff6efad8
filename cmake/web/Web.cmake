# The browser build of the program: its fonts, and the folder that a web server serves.
get_filename_component(VELBOMAT_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

# The faces of DejaVu that the style names, cut down to the letters the program can show: Latin,
# Cyrillic, the punctuation, signs and arrows of its texts. A whole face is ten times the size.
# The full Qt's browser platform carries DejaVu Sans whole; the lean one (scripts/web marks its
# prefix with the features it leaves out) carries no fonts, and the program brings that face too.
function(velbomat_web_fonts target)
    find_program(VELBOMAT_PYFTSUBSET pyftsubset REQUIRED)
    set(dejavu /usr/share/fonts/truetype/dejavu)
    set(letters "U+0020-007E,U+00A0-017F,U+0400-045F,U+2010-2027,U+2030-203A,U+2070-209F,U+20AC,U+2116,U+2122,U+2190-2195,U+2212,U+2260-2265,U+25B2-25BC")
    set(faces DejaVuSans-Bold DejaVuSansCondensed DejaVuSansCondensed-Bold)
    if(EXISTS ${QT6_INSTALL_PREFIX}/velbomat-qt-lite.features)
        list(PREPEND faces DejaVuSans)
    endif()
    set(fonts)
    foreach(face ${faces})
        set(font ${CMAKE_CURRENT_BINARY_DIR}/webfonts/${face}.ttf)
        add_custom_command(OUTPUT ${font}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/webfonts
            COMMAND ${VELBOMAT_PYFTSUBSET} ${dejavu}/${face}.ttf --unicodes=${letters}
                    --layout-features=* --output-file=${font}
            DEPENDS ${dejavu}/${face}.ttf
            COMMENT "Cutting ${face} down to the program's letters")
        list(APPEND fonts ${font})
    endforeach()
    qt_add_resources(${target} webfonts
        PREFIX /velbomat-fonts
        BASE ${CMAKE_CURRENT_BINARY_DIR}/webfonts
        FILES ${fonts})
endfunction()

# Qt's own texts in Bulgarian (the fields' context menu, the message box's button, the key names
# and what a screen reader hears of an action): a browser has no folder to load them from, and
# of Qt's 165 kB of them the module carries only those of the widgets that the program shows.
function(velbomat_web_translation target)
    set(translations /usr/share/qt6/translations)
    if(NOT EXISTS ${translations}/qtbase_bg.qm)
        message(FATAL_ERROR "Qt's Bulgarian translation is missing (Debian: qt6-translations-l10n)")
    endif()
    find_program(VELBOMAT_LCONVERT lconvert PATHS /usr/lib/qt6/bin REQUIRED)
    set(contexts QAccessibleActionInterface QApplication QCoreApplication QGuiApplication QDialog
        QDialogButtonBox QLineEdit QMessageBox QPlatformTheme QScrollBar QShortcut
        QUnicodeControlCharacterMenu QWidget QWidgetTextControl)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/webtranslations)
    add_custom_command(OUTPUT ${folder}/qtbase_bg.qm
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND python3 ${VELBOMAT_ROOT}/cmake/web/trim-translation.py ${VELBOMAT_LCONVERT}
                ${translations}/qtbase_bg.qm ${folder}/qtbase_bg.qm ${contexts}
        DEPENDS ${translations}/qtbase_bg.qm ${VELBOMAT_ROOT}/cmake/web/trim-translation.py
        COMMENT "Keeping Qt's Bulgarian texts of the widgets the program shows")
    qt_add_resources(${target} webtranslations
        PREFIX /translations
        BASE ${folder}
        OPTIONS --no-compress
        FILES ${folder}/qtbase_bg.qm)
endfunction()

# The names of the module's functions, by their index, beside it (velbomat.js.symbols): what
# bench/web/profile.py and sizes.py name the functions of a profile and of the module with. The
# module itself carries no names.
function(velbomat_web_symbols target)
    target_link_options(${target} PRIVATE --emit-symbol-map)
endfunction()

# build/web/site (or the folder given): the page, the runtime, the module, the manifest with
# the icons, and the service worker. PAGE replaces resources/web/index.html (the yardstick's).
function(velbomat_web_site target site)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "PAGE" "")
    if(NOT arg_PAGE)
        set(arg_PAGE ${VELBOMAT_ROOT}/resources/web/index.html)
    endif()
    add_custom_target(${target}_site ALL
        COMMAND python3 ${VELBOMAT_ROOT}/cmake/web/make-site.py
                $<TARGET_FILE_DIR:${target}> ${VELBOMAT_ROOT}/resources ${site} ${arg_PAGE}
        DEPENDS ${target} ${VELBOMAT_ROOT}/cmake/web/make-site.py ${arg_PAGE}
                ${VELBOMAT_ROOT}/resources/web/manifest.webmanifest
                ${VELBOMAT_ROOT}/resources/web/sw.js.in
                ${VELBOMAT_ROOT}/resources/velbomat.svg
        COMMENT "Writing the web site into ${site}")
endfunction()
