// Runs inside the page before any page script (as the real host's object does).
// plan.replies is a list of { ok: reply } or { error: value }, used in turn; the
// last one repeats. plan.absent leaves the page without a host object; plan.language is the
// language the host says the user reads (none when absent).
export function installFakeHost(plan) {
  if (plan.absent) return
  const replies = plan.replies.slice()
  window.__fakeHostCalls = []
  window.__ORVEXA_HOST__ = {
    language: plan.language,
    invoke(command, args, options) {
      window.__fakeHostCalls.push({ command, args, options })
      const next = replies.length > 1 ? replies.shift() : replies[0]
      return 'error' in next ? Promise.reject(next.error) : Promise.resolve(structuredClone(next.ok))
    },
  }
}

const LONG_IPV6 = '2001:0db8:85a3:0000:0000:8a2e:0370:7334%12'

// Twelve records: enough to overflow the card list; one IPv6-only record, one
// long IPv6 value, Chinese and English adapter names.
export function twelveRecords() {
  return Array.from({ length: 12 }, (_, i) => {
    const name = i % 2 ? `以太网适配器 以太网 ${i}` : `Ethernet adapter Ethernet ${i}`
    return {
      name,
      friendly_name: name,
      ip: `192.168.${i}.23`,
      ipv6: i === 1 ? LONG_IPV6 : i === 3 ? '' : `fe80::8d4c:2f1a:93b7:5e${10 + i}%${i + 2}`,
      subnet_mask: i === 2 ? '64' : '255.255.255.0',
      gateway: i % 3 ? `192.168.${i}.1` : 'N/A',
      is_ipv4: i !== 2,
    }
  })
}

export { LONG_IPV6 }
