// The host places this object in the page before any page script runs.
export const HOST_GLOBAL = '__ORVEXA_HOST__'

// Calls a native command. Reads the host object at call time, so a page opened
// without it still loads; the call then rejects like any failed one.
export async function invoke(command, args, options) {
  const host = globalThis[HOST_GLOBAL]
  if (!host || typeof host.invoke !== 'function') {
    throw new Error('the host command bridge is not available')
  }
  return host.invoke(command, args, options)
}

// Calls `handler` each time the host sends `event`; gives the function that stops it. A page
// opened without the host, or with one that sends nothing, hears nothing.
export function listen(event, handler) {
  const host = globalThis[HOST_GLOBAL]
  if (!host || typeof host.listen !== 'function') return () => {}
  return host.listen(event, handler)
}
