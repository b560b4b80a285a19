; A user's Fractint formula file of the same name as the program's built-in
; conversions, with a formula named like a built-in type.
Jul {; Julia form when ismand is false
  if (ismand)
    c = pixel, z = 0
  else
    c = p1, z = pixel
  endif
  :
  z = z*z + c
  |z| < 4
}

mandel {; not the built-in type
  z = pixel:
  z = z*z*z + pixel
  |z| < 4
}
