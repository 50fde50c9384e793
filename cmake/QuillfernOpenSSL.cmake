# libcrypto for the Windows build, from Debian's OpenSSL sources, built by OpenSSL's own
# Configure and make (it generates headers and tables a plain list of sources would miss).
include(ExternalProject)
quillfern_debian_source(openssl libssl-dev openssl_dir)

set(openssl_build ${CMAKE_BINARY_DIR}/_deps/openssl)
set(openssl_cc ${CMAKE_C_COMPILER})
if(CMAKE_C_COMPILER_LAUNCHER)
    set(openssl_cc "${CMAKE_C_COMPILER_LAUNCHER} ${CMAKE_C_COMPILER}")
endif()
cmake_host_system_information(RESULT openssl_jobs QUERY NUMBER_OF_LOGICAL_CORES)
# The checks use digests (SHA-1, SHA-2), RSA, ECDSA over prime curves, DSA, X.509 and PKCS#7:
# the rest stays out, which halves the build. No assembler: the same C on every machine.
set(openssl_options no-shared no-tests no-ui-console no-engine no-dso no-legacy no-module
    no-asm no-sock no-ssl no-tls no-dtls no-async no-comp no-psk no-srp no-srtp no-ts no-ocsp
    no-cms no-cmp no-ct no-rfc3779 no-dh no-ec2m no-sm2 no-sm3 no-sm4 no-gost no-aria no-bf
    no-blake2 no-camellia no-cast no-chacha no-poly1305 no-cmac no-des no-idea no-md4 no-mdc2
    no-ocb no-rc2 no-rc4 no-rmd160 no-scrypt no-seed no-siphash no-siv no-whirlpool)
find_program(QUILLFERN_MAKE NAMES make gmake REQUIRED)
find_program(QUILLFERN_PERL NAMES perl REQUIRED)
ExternalProject_Add(openssl_crypto
    SOURCE_DIR ${openssl_dir}
    BINARY_DIR ${openssl_build}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env "CC=${openssl_cc}" "AR=${CMAKE_AR}"
        "RANLIB=${CMAKE_RANLIB}" "RC=${CMAKE_RC_COMPILER}"
        ${QUILLFERN_PERL} ${openssl_dir}/Configure mingw64 ${openssl_options}
        --prefix=${openssl_build}/unused
    BUILD_COMMAND ${QUILLFERN_MAKE} -j${openssl_jobs} build_generated libcrypto.a
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${openssl_build}/libcrypto.a
    LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)

# The generated headers live in the build folder, the others in the sources.
file(MAKE_DIRECTORY ${openssl_build}/include)
add_library(OpenSSL::Crypto STATIC IMPORTED GLOBAL)
set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION ${openssl_build}/libcrypto.a
    INTERFACE_INCLUDE_DIRECTORIES "${openssl_build}/include;${openssl_dir}/include"
    INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;advapi32;user32")
add_dependencies(OpenSSL::Crypto openssl_crypto)
