// SPDX-License-Identifier: GPL-3.0-or-later
// Boost.Math's distributions under a policy that never throws.
#pragma once

#include <limits>

// Boost.Math distributions with a policy under which every error becomes a not-a-number or an
// infinity instead of an exception, so that no input can raise one.

// GCC's flow analysis sees an uninitialised variable inside Boost's F quantile once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace quiet {
namespace policies = boost::math::policies;
using Policy = policies::policy<policies::domain_error<policies::ignore_error>,
                                policies::pole_error<policies::ignore_error>,
                                policies::overflow_error<policies::ignore_error>,
                                policies::underflow_error<policies::ignore_error>,
                                policies::evaluation_error<policies::ignore_error>,
                                policies::rounding_error<policies::ignore_error>,
                                policies::indeterminate_result_error<policies::ignore_error>>;
using StudentsT = boost::math::students_t_distribution<double, Policy>;
using FisherF = boost::math::fisher_f_distribution<double, Policy>;
} // namespace quiet

namespace quiet {
// Runs a Boost.Math evaluation and turns anything it throws despite the policy (some internal
// conversions use their own) into a not-a-number, so that no exception leaves the statistics.
template <class Evaluation> double guarded(Evaluation evaluation) noexcept
{
    try {
        return evaluation();
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}
} // namespace quiet
