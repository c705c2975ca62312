# The programs find their data in ../share/zelkova, as they do in the build folder.
install(TARGETS zelkova zelkova-server zelkova-pack DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content ${ZELKOVA_BAKED_DIR} DESTINATION share/zelkova)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zelkova.desktop DESTINATION share/applications)
install(FILES ${ZELKOVA_BAKED_DIR}/textures/app/icon.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME zelkova.png)
add_dependencies(game zelkova-server)
