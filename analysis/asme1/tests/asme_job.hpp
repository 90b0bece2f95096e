// The test job of the Class 1 tests in analysis input cards.
#pragma once

namespace asme1_test {

// One Class 1 branch FIX-TIP of 1000 mm, load cases SUS and EXP, ASME III 1980 (design code 5).
inline const char* const kJob =
    "1,ASMEJOB\n1\n1\n1\n1\n1\n1,Y,ASM3,1980,Y,Y,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,FIX,TIP,0.0,0.0,0.0,,,,1\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02,,17.5,8.21\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1\n5,EXP,1.1,10,0.20339,0.1379,0,0\n*\n";

}  // namespace asme1_test
