// Keeps platform_common non-empty while its services are being written.
namespace platform::common_placeholder {}
