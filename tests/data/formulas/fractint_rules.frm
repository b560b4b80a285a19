; Fractint formulas written the ways real collections write them, one class
; of trouble per entry. tests/formulas/fractint_reference.py evaluates them
; by Fractint's rules; the converted formulas must count the same.

!_Press_F2_! { ; an entry that is only a note }

IfThenA1 {; the assignments inside the products always run
  z = pixel:
  x = real(z)
  (x<0)*(z=fn1(z)+pixel)
  (x>=0)*(z=fn2(z)+pixel)
  |z| < 4
}

IfThenA2 {; what the author of A1 meant, written with if
  z = pixel:
  IF (real(z) < 0)
    z = fn1(z) + pixel
  ELSE
    z = fn2(z) + pixel
  ENDIF
  |z| < 4
}

IfThenB1 {; "=" stores all that follows it, across ")": the same as IfThenA2
  z = pixel:
  (z = fn1(z) + pixel)*(real(z) < 0) + (z = fn2(z) + pixel)*(real(z) >= 0)
  |z| < 4
}

IfThenB2 {; the same written with one store
  z = pixel:
  z = (fn1(z) + pixel)*(real(z) < 0) + (fn2(z) + pixel)*(real(z) >= 0)
  |z| < 4
}

Tail {; a store inside a sum takes the rest of the statement
  z = pixel, w = 0:
  w = 0.5 + (z = z*z)*(1) + pixel
  |w| < 4
}

NoColon {; without ":" every statement runs at each iteration
  c = pixel, z = z*z + c
  |z| < 4
}

Selector {; a comparison is 1 or 0; the left value is read before z changes
  z = pixel, c = p1:
  w = z*(real(z)<0) + (z = z*z + c) - z
  z = z + 0.1*w
  |z| < 4
}

InTest {; an assignment inside the bailout test
  z = 0:
  |z = z*z + pixel| <= 4
}

StoreFirst {; all that follows "=" is stored: t takes the comparison
  z = pixel, t = 0:
  t = real(z) > 0
  z = z*z + pixel + t*0.01
  |z| < 4
}

Literals (xaxis) {; complex constants in three forms, u=1,0 is u=1
  z = exp((1.,0.)) - exp(1.,0.), u=1,0
  v = (0.5, -0.25):
  z = z*z + pixel*u + v*0
  |z| < = 4
}

Blanks (Origin) {; blanks where Fractint drops them
  z = pixel:
  z = fn1 (z) * z + p1
  | z | < = 16
}

PartAssign (XAXIS_NOPARM) {; setting one part of a variable
  z = pixel:
  real(z) = real(z)*real(z) - imag(z)*imag(z) + real(pixel)
  imag(z) = 2*real(z)*imag(z) + imag(pixel)
  |z| < 4
}

ComplexIf (Pi_Sym) {; if looks at the real part only
  z = pixel, k = (0, 1):
  if (k)
    z = 0
  endif
  if (z - (0, 3))
    z = z*z + pixel
  elseif (z)
    z = z*z*z + pixel
  else
    z = 1
  endif
  |z| < 4
}

Defaults {; fn1..fn4 are sin, sqr, sinh and cosh unless chosen
  z = pixel:
  z = fn2(z) + 0.1*fn1(z) + 0.01*fn3(z) - 0.01*fn4(z) + pixel
  |z| < 4
}
