// Installs a service for the lifetime of the scope and then puts back the one it replaced.
#pragma once

#include "core/services/Services.h"

template <class Interface>
class ServiceScope {
public:
    explicit ServiceScope(Interface& service) : m_previous(Services::Install(&service)) {}
    ~ServiceScope() { Services::Install(m_previous); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    Interface* m_previous;
};
