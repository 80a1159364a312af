# The program's fixed values; the defaults address the local cloud on loopback.
set(TUNEWELL_PROJECT_ID "tunewell-local" CACHE STRING "Cloud project ID")
set(TUNEWELL_API_KEY "AIzaTunewellLocalCloudKey00000000000000" CACHE STRING "Web API key (39 characters)")
set(TUNEWELL_SERVICE_EMAIL "service@tunewell.local" CACHE STRING "Service account e-mail address")
set(TUNEWELL_SERVICE_PASSWORD "tunewell9" CACHE STRING "Service account password (9 characters)")
set(TUNEWELL_DATABASE_URL "https://127.0.0.1:9000" CACHE STRING "Realtime database base URL")
set(TUNEWELL_IDENTITY_URL "https://127.0.0.1:9099/www.googleapis.com/identitytoolkit/v3/relyingparty"
    CACHE STRING "Identity service base URL")
set(TUNEWELL_TOKEN_URL "https://127.0.0.1:9099/securetoken.googleapis.com/v1/token" CACHE STRING "Token service URL")
# Build folders configured while the local cloud spoke plain HTTP keep those defaults in their
# cache; they follow the new ones.
foreach(_service DATABASE IDENTITY TOKEN)
  if(TUNEWELL_${_service}_URL MATCHES "^http://127\\.0\\.0\\.1:(9000|9099)(/|$)")
    string(REPLACE "http://" "https://" _https "${TUNEWELL_${_service}_URL}")
    set_property(CACHE TUNEWELL_${_service}_URL PROPERTY VALUE "${_https}")
  endif()
endforeach()
# A certificate authority (PEM file) trusted for HTTPS in addition to the system's store, for a
# cloud with a certificate of its own; the variable TUNEWELL_CA_FILE adds one more at run time.
set(TUNEWELL_CA_FILE "" CACHE STRING "Certificate authority file trusted besides the system's store")
# Where listeners reach the maker: shown by the windows, the help text, the manual pages and the
# package's metadata. Placeholders until real ones exist.
set(TUNEWELL_MAKER_SITE "https://tunewell.example.org" CACHE STRING "The maker's web address")
set(TUNEWELL_MAKER_CONTACT "contato@tunewell.example.org" CACHE STRING "The maker's e-mail address")

string(LENGTH "${TUNEWELL_API_KEY}" _key_length)
if(NOT _key_length EQUAL 39)
  message(FATAL_ERROR "TUNEWELL_API_KEY must be 39 characters, got ${_key_length}")
endif()
string(LENGTH "${TUNEWELL_SERVICE_PASSWORD}" _password_length)
if(NOT _password_length EQUAL 9)
  message(FATAL_ERROR "TUNEWELL_SERVICE_PASSWORD must be 9 characters, got ${_password_length}")
endif()
if(NOT TUNEWELL_IDENTITY_URL MATCHES "/identitytoolkit/v3/relyingparty$")
  message(FATAL_ERROR "TUNEWELL_IDENTITY_URL must end in /identitytoolkit/v3/relyingparty")
endif()
if(NOT TUNEWELL_TOKEN_URL MATCHES "/v1/token$")
  message(FATAL_ERROR "TUNEWELL_TOKEN_URL must end in /v1/token")
endif()

if(NOT TUNEWELL_MAKER_SITE MATCHES "^https?://[^ ]+$")
  message(FATAL_ERROR "TUNEWELL_MAKER_SITE must be an http or https address")
endif()
if(NOT TUNEWELL_MAKER_CONTACT MATCHES "^[^ @]+@[^ @]+$")
  message(FATAL_ERROR "TUNEWELL_MAKER_CONTACT must be an e-mail address")
endif()

# The program's own local cloud: the three URLs on loopback over HTTPS at the paths the local cloud
# serves, the token service on the identity port. Only such a build starts that cloud by itself
# (a build for a real project never does), and `tunewell-cloud serve --program-defaults` serves it.
set(TUNEWELL_LOCAL_CLOUD false)
set(TUNEWELL_LOCAL_DATABASE_PORT 0)
set(TUNEWELL_LOCAL_AUTH_PORT 0)
set(_loopback "^https://127\\.0\\.0\\.1:([0-9]+)")
if(TUNEWELL_DATABASE_URL MATCHES "${_loopback}$")
  set(_database_port ${CMAKE_MATCH_1})
  if(TUNEWELL_IDENTITY_URL MATCHES "${_loopback}/www\\.googleapis\\.com/identitytoolkit/v3/relyingparty$")
    set(_auth_port ${CMAKE_MATCH_1})
    if(TUNEWELL_TOKEN_URL STREQUAL "https://127.0.0.1:${_auth_port}/securetoken.googleapis.com/v1/token")
      set(TUNEWELL_LOCAL_CLOUD true)
      set(TUNEWELL_LOCAL_DATABASE_PORT ${_database_port})
      set(TUNEWELL_LOCAL_AUTH_PORT ${_auth_port})
    endif()
  endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildValues.h.in ${CMAKE_BINARY_DIR}/generated/Tunewell/BuildValues.h @ONLY)
# The values, and where the program's own local cloud keeps its data (buildvalues/), which the
# program and the local cloud both need.
add_library(tunewell-buildvalues STATIC ${PROJECT_SOURCE_DIR}/buildvalues/Tunewell/LocalCloudFolder.cpp)
target_include_directories(tunewell-buildvalues PUBLIC ${CMAKE_BINARY_DIR}/generated
                           ${PROJECT_SOURCE_DIR}/buildvalues)
