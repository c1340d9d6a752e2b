// Asio's and Beast's own compiled code, built once here. The build defines
// BOOST_ASIO_SEPARATE_COMPILATION and BOOST_BEAST_SEPARATE_COMPILATION everywhere, so
// the sources that include them no longer compile this code inline each: the I/O sources
// and their batches compile about a tenth faster.
#include <boost/asio/impl/src.hpp>
#include <boost/beast/src.hpp>
