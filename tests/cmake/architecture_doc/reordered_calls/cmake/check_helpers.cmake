# What the checks share; it checks nothing of its own.
function(read_sources out)
  set(${out} "" PARENT_SCOPE)
endfunction()
