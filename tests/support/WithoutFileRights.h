// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <initializer_list>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, this thread reads and writes files by their permissions alone, as a user
// without rights over them does, even when the tests run as root: root's rights to pass over
// permissions are taken from the thread's effective set (and given back after; they stay in the
// permitted set). access(), which asks whether a file or folder may be read or written (as
// QFileInfo::isWritable does), judges root by its permitted set unless told to keep to the
// effective one, so it is told so meanwhile. For the checks of files and folders the program
// cannot read or write.
class WithoutFileRights
{
public:
    WithoutFileRights()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        m_securebits = ::prctl(PR_GET_SECUREBITS);
        m_keptToEffective = m_lowered && m_securebits >= 0 && !(m_securebits & SECBIT_NO_SETUID_FIXUP)
                            && ::prctl(PR_SET_SECUREBITS, m_securebits | SECBIT_NO_SETUID_FIXUP) == 0;
    }
    ~WithoutFileRights()
    {
        if (m_keptToEffective)
            ::prctl(PR_SET_SECUREBITS, m_securebits);
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
    int m_securebits = 0;
    bool m_keptToEffective = false;
};
