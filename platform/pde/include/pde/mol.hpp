// Method-of-lines solver for one parabolic equation in one space variable.
//
// The equation, on a <= x <= b, for t from TS to TOUT:
//
//     C(x,t,u,ux) * du/dt = x^(-M) * d/dx( x^M * G(x,t,u,ux) * du/dx ) + F(x,t,u,ux)
//
// with M = 0 (slab), 1 (cylinder) or 2 (sphere), and at each end a boundary condition
//
//     P(t,u) * u + Q(t,u) * du/dx = R(t,u)     at x = a (IBND = 0) and x = b (IBND = 1).
//
// Q = 0 makes the condition a fixed value u = R / P. At x = 0 with M > 0 (solid cylinder or
// sphere) the solution is symmetric there and the condition at IBND = 0 is not used.
//
// Space: NPTS points equally spaced from a (point 1) to b (point NPTS); a conservative
// finite-volume scheme on the cells around the points, with the face conductances of the
// steady solution (log-mean radius for M = 1, product of the radii for M = 2), so a steady
// profile with constant G is exact at the points.
//
// Time: a linearly implicit, L-stable Rosenbrock method of order 2 with an embedded
// third-order error estimate, variable step size and a tridiagonal (pivoted) iteration
// matrix whose Jacobian is formed by finite differences in three column groups. Every call
// ends exactly at TOUT, so discontinuities of the boundary data at output times cost
// nothing; a fixed-value boundary that jumps at TS is honoured from TS on (the boundary
// values are made consistent with the condition at TS before the first step).
//
// Error test: the estimated local error of each point with a differential equation must not
// exceed ACC * max(|u|, 1) in every step (ACC relative for |u| above 1, absolute below).
#pragma once

namespace pde {

// Coefficients at one point: on entry F = 0, G = 1, C = 1; set those that differ.
// NPDE is 1 (one equation); X, T, U, DUX must not be changed.
using PdefFn = void (*)(int& npde, double& x, double& t, double& u, double& dux, double& f,
                        double& g, double& c);

// Boundary condition at IBND = 0 (x = a) or IBND = 1 (x = b); U is the temperature (the
// solution) at that boundary. On entry P = Q = R = 0; the callback sets all three.
using BndyFn = void (*)(int& npde, double& t, double& u, int& ibnd, double& p, double& q,
                        double& r);

// Failure codes returned in IFAIL (0 = success).
enum Fail : int {
  kOk = 0,
  kBadArgument = 1,       // M not 0..2, NPTS < 3, A >= B, A < 0 with M > 0, ACC <= 0,
                          // TOUT < TS, IND not 0 or 1, a missing callback, U not finite
  kWorkTooShort = 2,      // IW < pde::work_size(NPTS)
  kNoContinuation = 3,    // IND = 1 but W holds no state of an earlier call for this M, A, B, NPTS
  kStepTooSmall = 4,      // the error test failed down to the smallest step at TS
  kTooManySteps = 5,      // more than kMaxSteps steps in one call
  kSingularMatrix = 6,    // the iteration matrix (mass - h*d*Jacobian) is singular
  kNotFinite = 7,         // a callback returned a non-finite value, or the solution left the
                          // finite numbers at the smallest step
  kBoundaryIllPosed = 8,  // a boundary callback returned P = Q = 0
};

// Steps allowed in one call before kTooManySteps.
inline constexpr int kMaxSteps = 50000;

// Work array: a header of kWorkHeader values (the integrator's state that continuation
// calls rely on: a mark, the next step size, the problem's M, A, B, NPTS and counters),
// then kWorkPerPoint vectors of NPTS values (mass, Jacobian, factors, stage values).
inline constexpr int kWorkHeader = 10;
inline constexpr int kWorkPerPoint = 16;
constexpr int work_size(int npts) { return kWorkHeader + kWorkPerPoint * npts; }

// Header slots of the work array (0-based), readable after a call.
enum WorkSlot : int {
  kSlotMark = 0,      // kWorkMark once a call has set up the state
  kSlotStep = 1,      // step size for the next step
  kSlotTime = 2,      // time reached by the last call
  kSlotM = 3,
  kSlotA = 4,
  kSlotB = 5,
  kSlotNpts = 6,
  kSlotSteps = 7,     // accepted steps, summed over calls since IND = 0
  kSlotRejected = 8,  // rejected steps, likewise
  kSlotEvals = 9,     // evaluations of the discrete right-hand side, likewise
};
inline constexpr double kWorkMark = 31107.0;

// Integrates from TS to TOUT.
//   M, A, B   : coordinate form and interval (a < b).
//   TS        : in: current time; out: TOUT on success, the time reached on failure.
//   TOUT      : time to integrate to (TOUT >= TS; TOUT = TS returns at once).
//   U(NPTS)   : in: solution at TS; out: at TS on return (U(1) at a, U(NPTS) at b).
//   ACC       : accuracy of the error test (above).
//   W(IW)     : work array; untouched between calls when IND = 1.
//   IND       : 0 for a new problem; 1 to continue from the previous call. Set to 1 on return.
//   IFAIL     : value on entry ignored; on return 0 or a Fail code (U then holds the
//               solution at the returned TS).
void MOLPDE(int& m, double& a, double& b, double& ts, double& tout, double* u, int& npts,
            double& acc, double* w, int& iw, PdefFn pdef, BndyFn bndy, int& ind, int& ifail);

}  // namespace pde
