// A reference for the dam break: the same square column of water against the left wall, released at once
// or by a gate lifted from the floor, solved as incompressible, inviscid water on a grid. Particles carry
// the velocity (APIC) over a staggered grid; each step projects it onto a divergence-free field with zero
// pressure at the free surface (placed between cells from a level set of the particles) and free-slip
// solid walls, by conjugate gradients with an incomplete-Cholesky preconditioner. Bench code only: it
// tells how far ideal water is from the experiment, which the game's particle water is measured against.
#pragma once
#include <vector>

namespace dam_reference {

struct Options {
  int cells = 32;          // grid cells across the column (the column is a wide and a high)
  double a = 1.0;          // the column's width and height
  double gravity = 15.0;
  // The gate: a thin plate at x = a whose bottom edge rises from the floor at this speed, in units of
  // sqrt(g a). 0 takes it away at once.
  double gateSpeed = 0.0;
  double cfl = 1.0;        // the fastest particle crosses at most this many cells a step
  double endT = 3.1;       // dimensionless time T = t sqrt(2 g / a) to run to
  // Dimensionless times the steps land on exactly (the front is read at every step in any case).
  std::vector<double> sampleT;
};

// One reading per step.
struct Sample {
  double T = 0;
  double front = 0;     // the front over a: the end of the water joined to the column along the floor
  double furthest = 0;  // the furthest water on the floor over a, joined or not
  double volume = 1;    // the water's area from its level set against that at the start
  double packing = 1;   // particles a cell inside the water against the four a cell at the start
  double energy = 0;    // kinetic energy against the potential energy given up (0 before any is)
};

struct Result {
  std::vector<Sample> samples;
  int particles = 0;
  int steps = 0;
  long long solverIterations = 0;
  int worstIterations = 0;
  double worstResidual = 0;  // the largest net outflow of a cell left after a solve, over sqrt(g a)
};

Result RunDamBreak(const Options& options);

// The front at dimensionless time T, read linearly between the steps around it.
double FrontAt(const Result& result, double T);

}  // namespace dam_reference
