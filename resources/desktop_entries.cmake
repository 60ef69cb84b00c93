# Runs at install time, when the prefix is known (cmake --install --prefix
# chooses it then): writes the desktop entries with the absolute paths of
# what is installed, under DESTDIR when one is given.
# In: ENTRY_TEMPLATES (template;entry name;program path under the prefix, for each entry).

# A value of type string: the key file's own escapes.
function(desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of an Exec key: quoted, so that any character may stand in
# it, with the four that stay special inside quotes escaped; then the string
# escapes (applied before the quoting when read) and a doubled %, which
# would start a field code.
function(desktop_exec_argument out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "`" "\\`" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  desktop_string(value "\"${value}\"")
  string(REPLACE "%" "%%" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(entries ${ENTRY_TEMPLATES})
while(entries)
  list(POP_FRONT entries template name program)
  # As the install's file rules take it: a relative prefix from where the
  # install runs, an empty one (--prefix /) as the root.
  set(program "${CMAKE_INSTALL_PREFIX}/${program}")
  cmake_path(ABSOLUTE_PATH program NORMALIZE)
  desktop_string(try_exec "${program}")
  desktop_exec_argument(exec "${program}")
  file(READ "${template}" entry)
  string(REPLACE "@TRY_EXEC@" "${try_exec}" entry "${entry}")
  string(REPLACE "@EXEC@" "${exec}" entry "${entry}")
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${name}")
  message(STATUS "Installing: ${target}")
  cmake_path(GET target PARENT_PATH folder)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${target}" "${entry}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endwhile()
