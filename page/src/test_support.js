import { flushPromises, mount } from '@vue/test-utils'
import { vi } from 'vitest'
import ElementPlus from 'element-plus'
import App from './App.vue'
import { HOST_GLOBAL } from './host_bridge.js'

// A fake host whose calls stay pending until the test settles them, in order.
export function installFakeHost() {
  const pending = []
  const listeners = new Map()
  const host = {
    listen: vi.fn((event, handler) => {
      if (!listeners.has(event)) listeners.set(event, new Set())
      listeners.get(event).add(handler)
      return () => listeners.get(event).delete(handler)
    }),
    invoke: vi.fn(() => {
      let settle
      const promise = new Promise((resolve, reject) => {
        settle = { resolve, reject }
      })
      pending.push(settle)
      return promise
    }),
  }
  globalThis[HOST_GLOBAL] = host
  return {
    invoke: host.invoke,
    // Sends `event` to the page as the host does, and lets the page act on it.
    async send(event) {
      for (const handler of [...(listeners.get(event) ?? [])]) handler(event)
      await flushPromises()
    },
    listening(event) {
      return listeners.get(event)?.size ?? 0
    },
    async resolveNext(reply) {
      pending.shift().resolve(reply)
      await flushPromises()
    },
    async rejectNext(error) {
      pending.shift().reject(error)
      await flushPromises()
    },
  }
}

export function setHostGlobal(value) {
  if (value === undefined) delete globalThis[HOST_GLOBAL]
  else globalThis[HOST_GLOBAL] = value
}

// Mounts App the way the page does: Element Plus installed whole.
export function mountApp() {
  const target = document.createElement('div')
  document.body.appendChild(target)
  return mount(App, { attachTo: target, global: { plugins: [ElementPlus] } })
}

export function record(fields = {}) {
  return {
    name: 'Ethernet adapter Ethernet',
    friendly_name: 'Ethernet adapter Ethernet',
    ip: '192.168.1.23',
    ipv6: 'fe80::8d4c:2f1a:93b7:5e10%12',
    subnet_mask: '255.255.255.0',
    gateway: '192.168.1.1',
    is_ipv4: true,
    ...fields,
  }
}

// What a person reads on each card: title, class and the four rows.
export function cardsShown(wrapper) {
  return wrapper.findAll('.interface-card').map((card) => ({
    title: card.find('.interface-header .interface-name').text(),
    kind: card.classes('ipv4-card') ? 'ipv4' : card.classes('ipv6-card') ? 'ipv6' : 'none',
    rows: card.findAll('.interface-details .detail-row').map((row) => [
      row.find('.label').text(),
      row.find('.value').text(),
    ]),
  }))
}

export function refreshButton(wrapper) {
  return wrapper.findAll('.button-group button')[1]
}
