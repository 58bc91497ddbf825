# cmake -DOUT=file -DLIST=list -P ConcatFiles.cmake: writes the files named in LIST, one a line,
# one after another into OUT.
file(STRINGS "${LIST}" files)
file(WRITE "${OUT}" "")
foreach(f ${files})
  file(READ "${f}" content)
  file(APPEND "${OUT}" "${content}")
endforeach()
