# cmake -DDIR=<the built page> -P WebStamp.cmake: writes into DIR/sw.js the build's content
# hash and each file's SHA-256, so the service worker keeps exactly this build.
set(names index.html page.js maneken.js maneken.wasm maneken.data manifest.webmanifest icon.svg
          apple-touch-icon.png)
set(files "")
set(all "")
foreach(name IN LISTS names)
  file(SHA256 "${DIR}/${name}" sum)
  string(APPEND files "\"${name}\": \"${sum}\", ")
  string(APPEND all "${name}=${sum};")
endforeach()
string(REGEX REPLACE ", $" "" files "${files}")
string(SHA256 hash "${all}")
string(SUBSTRING "${hash}" 0 16 hash)
file(READ "${DIR}/sw.js" worker)
string(REGEX REPLACE "/\\* build: \\*/[^\n]*/\\* :build \\*/"
       "/* build: */ { \"hash\": \"${hash}\", \"files\": { ${files} } } /* :build */" worker "${worker}")
file(WRITE "${DIR}/sw.js.new" "${worker}")
file(RENAME "${DIR}/sw.js.new" "${DIR}/sw.js")
