# The version resource of the Windows executable (file properties: file and
# product version, description, product name), from project(... VERSION ...)
# so that the number is written down once. Included for Windows builds only.
enable_language(RC)

# The numeric version has four parts; missing ones count as 0.
foreach(part MAJOR MINOR PATCH TWEAK)
  set(SELTOBAT_VERSION_${part} "${PROJECT_VERSION_${part}}")
  if(SELTOBAT_VERSION_${part} STREQUAL "")
    set(SELTOBAT_VERSION_${part} 0)
  endif()
endforeach()

# Both builds' executables have the same names: the description tells them apart.
math(EXPR SELTOBAT_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
function(seltobat_version_resource target description)
  set(SELTOBAT_NAME ${target})
  set(SELTOBAT_DESCRIPTION "${description} (ODBC, ${SELTOBAT_BITS} Bit)")
  configure_file(${PROJECT_SOURCE_DIR}/src/app/version.rc.in
                 ${PROJECT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/${target}.rc)
endfunction()
seltobat_version_resource(seltobat "Erster Datensatz einer SQL-Abfrage als Batchdatei")
seltobat_version_resource(seltobat-check "Pruefung der Abfragedefinitionen von seltobat")
