#pragma once

// Constants of the modelled gas, fixed for the whole program.
namespace teplobeh::gas {

// Smallest volume V1 in dm³, held in single precision (0.100000001490116).
inline constexpr float kV1 = 0.1f;

// n·R in MPa·dm³/K: p = kNR · T / V.
inline constexpr double kNR = 0.0003;

// The same term in J/K (1 MPa·dm³ = 1000 J): isothermal work = kNRJoule · T · ln(Vb / Va).
inline constexpr double kNRJoule = 0.3;

// V2 positions are thousandths of a dm³.
inline constexpr double kLitresPerPosition = 0.001;

} // namespace teplobeh::gas
