import { afterEach, describe, expect, it } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { ElButton } from 'element-plus'
import {
  cardsShown,
  installFakeHost,
  mountApp,
  record,
  refreshButton,
  setHostGlobal,
} from './test_support.js'

const failureCard = {
  title: 'Error',
  kind: 'ipv4',
  rows: [
    ['IPv4地址:', 'Failed to load network interfaces'],
    ['IPv6地址:', 'N/A'],
    ['子网掩码:', 'N/A'],
    ['默认网关:', 'N/A'],
  ],
}

let wrapper
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  setHostGlobal(undefined)
  document.body.innerHTML = ''
})

describe('loading at mount', () => {
  it('asks for the interfaces once, with the command name and an empty arguments object', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await flushPromises()

    expect(host.invoke).toHaveBeenCalledTimes(1)
    const [command, args, options] = host.invoke.mock.calls[0]
    expect(command).toBe('get_network_interfaces')
    expect(args).toStrictEqual({})
    expect(options).toBeUndefined()
  })

  it('shows the header and a busy refresh button while the first request is in flight', async () => {
    installFakeHost()
    wrapper = mountApp()
    await flushPromises()

    expect(wrapper.find('#main-window.main-window .content .interfaces-section .header h2').text()).toBe(
      '网络详情:',
    )
    const buttons = wrapper.findAll('.header .button-group button')
    expect(buttons.map((b) => b.text())).toEqual(['关于', '加载中...'])
    expect(buttons[0].find('span').element.textContent).toBe(' 关于 ')
    expect(buttons[0].classes()).toContain('el-button--primary')
    expect(buttons[1].classes()).toContain('el-button--success')
    expect(buttons[1].attributes('disabled')).toBeDefined()
    expect(wrapper.findAll('.interface-card')).toHaveLength(0)
  })

  it('renders the reply as one card per record, in reply order, and re-enables refresh', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([
      record({ friendly_name: 'Wi-Fi', ip: '10.0.0.5' }),
      record({ friendly_name: '以太网适配器 VMware Network Adapter VMnet8', gateway: 'N/A' }),
      record({ friendly_name: 'Ethernet 2', ip: '172.16.0.9' }),
    ])

    const cards = cardsShown(wrapper)
    expect(cards.map((c) => c.title)).toEqual([
      'Wi-Fi',
      '以太网适配器 VMware Network Adapter VMnet8',
      'Ethernet 2',
    ])
    expect(cards[0].rows[0]).toEqual(['IPv4地址:', '10.0.0.5'])
    expect(cards[1].rows[3]).toEqual(['默认网关:', 'N/A'])
    expect(cards[2].rows[0]).toEqual(['IPv4地址:', '172.16.0.9'])
    expect(refreshButton(wrapper).text()).toBe('点击刷新')
    expect(refreshButton(wrapper).attributes('disabled')).toBeUndefined()
  })

  it('shows the title from friendly_name, never name', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ name: 'raw header', friendly_name: 'shown title' })])

    expect(cardsShown(wrapper)[0].title).toBe('shown title')
    expect(wrapper.text()).not.toContain('raw header')
  })

  it('leaves the container empty for an empty reply, header and buttons still there', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([])

    expect(wrapper.find('.interfaces-container').element.children).toHaveLength(0)
    expect(wrapper.find('.interfaces-container').text()).toBe('')
    expect(wrapper.findAll('.header .button-group button')).toHaveLength(2)
  })
})

describe('card content', () => {
  it.each([
    { is_ipv4: true, kind: 'ipv4', label: '子网掩码:' },
    { is_ipv4: false, kind: 'ipv6', label: '前缀长度:' },
  ])('is_ipv4 $is_ipv4 gives the $kind card and row 3 labelled $label', async ({ is_ipv4, kind, label }) => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ is_ipv4, subnet_mask: '64' })])

    const card = wrapper.find('.interface-card')
    expect(card.classes()).toContain(`${kind}-card`)
    expect(card.classes()).not.toContain(`${kind === 'ipv4' ? 'ipv6' : 'ipv4'}-card`)
    expect(cardsShown(wrapper)[0].rows[2]).toEqual([label, '64'])
  })

  const withoutIpv6 = record()
  delete withoutIpv6.ipv6

  it.each([
    { case: 'ipv6 absent', rec: withoutIpv6, rows: ['192.168.1.23', 'N/A', '255.255.255.0', '192.168.1.1'] },
    { case: 'ipv6 null', rec: record({ ipv6: null }), rows: ['192.168.1.23', 'N/A', '255.255.255.0', '192.168.1.1'] },
    { case: 'ipv6 empty', rec: record({ ipv6: '' }), rows: ['192.168.1.23', 'N/A', '255.255.255.0', '192.168.1.1'] },
    { case: 'ipv6 present', rec: record({ ipv6: 'fe80::1%7' }), rows: ['192.168.1.23', 'fe80::1%7', '255.255.255.0', '192.168.1.1'] },
    { case: 'empty ip', rec: record({ ip: '' }), rows: ['', 'fe80::8d4c:2f1a:93b7:5e10%12', '255.255.255.0', '192.168.1.1'] },
    { case: 'empty mask', rec: record({ subnet_mask: '' }), rows: ['192.168.1.23', 'fe80::8d4c:2f1a:93b7:5e10%12', '', '192.168.1.1'] },
    { case: 'empty gateway', rec: record({ gateway: '' }), rows: ['192.168.1.23', 'fe80::8d4c:2f1a:93b7:5e10%12', '255.255.255.0', ''] },
    { case: 'null ip, mask and gateway', rec: record({ ip: null, subnet_mask: null, gateway: null }), rows: ['', 'fe80::8d4c:2f1a:93b7:5e10%12', '', ''] },
  ])('$case', async ({ rec, rows }) => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([rec])

    expect(cardsShown(wrapper)[0].rows).toEqual([
      ['IPv4地址:', rows[0]],
      ['IPv6地址:', rows[1]],
      ['子网掩码:', rows[2]],
      ['默认网关:', rows[3]],
    ])
  })

  it('inserts values as text, never as markup', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: '<b>bold</b>', ip: '<i>1.2.3.4</i>' })])

    expect(wrapper.find('.interface-card b').exists()).toBe(false)
    expect(wrapper.find('.interface-card i').exists()).toBe(false)
    expect(cardsShown(wrapper)[0].title).toBe('<b>bold</b>')
    expect(cardsShown(wrapper)[0].rows[0][1]).toBe('<i>1.2.3.4</i>')
  })
})

describe('refresh', () => {
  it('replaces the list with the new reply, not merging it', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: 'A' }), record({ friendly_name: 'B' })])

    await refreshButton(wrapper).trigger('click')
    expect(host.invoke).toHaveBeenCalledTimes(2)
    await host.resolveNext([record({ friendly_name: 'C' })])

    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['C'])
  })

  it('drops a refresh while a request is in flight and keeps the previous cards until it settles', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: 'A' }), record({ friendly_name: 'B' })])

    await refreshButton(wrapper).trigger('click')
    expect(host.invoke).toHaveBeenCalledTimes(2)
    expect(refreshButton(wrapper).text()).toBe('加载中...')
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['A', 'B'])

    // A user's click on the busy button, then the click handler reached directly,
    // past the button's own disabling: neither may start a request.
    await refreshButton(wrapper).trigger('click')
    wrapper.findAllComponents(ElButton)[1].vm.$emit('click', new MouseEvent('click'))
    await flushPromises()
    expect(host.invoke).toHaveBeenCalledTimes(2)
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['A', 'B'])

    await host.resolveNext([record({ friendly_name: 'C' })])
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['C'])
    expect(refreshButton(wrapper).text()).toBe('点击刷新')
  })

  // Disabling the busy button takes the focus from it in WebKit and leaves it on the body; the
  // engine's part is played by a focused element that goes away while the request runs.
  it('gives the focus back to refresh after a request it started, unless the user moved it', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record()])
    const refresh = refreshButton(wrapper).element
    const about = wrapper.findAllComponents(ElButton)[0].element

    const loseFocus = () => {
      const sink = document.createElement('input')
      document.body.appendChild(sink)
      sink.focus()
      sink.remove()
    }
    for (const [moveDuringRequest, focusedAfter] of [
      [loseFocus, refresh],
      [() => about.focus(), about],
    ]) {
      refresh.focus()
      await refreshButton(wrapper).trigger('click')
      moveDuringRequest()
      await host.resolveNext([record()])
      expect(document.activeElement).toBe(focusedAfter)
    }
  })

  it('drops a refresh during the mount-time request', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await flushPromises()

    wrapper.findAllComponents(ElButton)[1].vm.$emit('click', new MouseEvent('click'))
    await flushPromises()
    expect(host.invoke).toHaveBeenCalledTimes(1)
  })
})

describe('following the network', () => {
  it('loads the list again when the host says the network changed, with no input', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: 'A' })])

    await host.send('network-changed')
    expect(host.invoke).toHaveBeenCalledTimes(2)
    expect(host.invoke.mock.calls[1]).toEqual(['get_network_interfaces', {}, undefined])
    expect(refreshButton(wrapper).text()).toBe('加载中...')
    await host.resolveNext([record({ friendly_name: 'A' }), record({ friendly_name: 'B' })])
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['A', 'B'])

    // Events of other names are not the page's business.
    await host.send('something-else')
    expect(host.invoke).toHaveBeenCalledTimes(2)
  })

  it('makes exactly one more request after the one in flight, however many changes came meanwhile', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    for (let i = 0; i < 5; i += 1) await host.send('network-changed')
    expect(host.invoke).toHaveBeenCalledTimes(1)

    // The mount-time request read the network before the changes: it is shown, then replaced.
    await host.resolveNext([record({ friendly_name: 'old' })])
    expect(host.invoke).toHaveBeenCalledTimes(2)
    await host.resolveNext([record({ friendly_name: 'new' })])
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['new'])
    expect(host.invoke).toHaveBeenCalledTimes(2)
    expect(refreshButton(wrapper).text()).toBe('点击刷新')
  })

  it('follows a change that came during a click on Refresh, and a failed request too', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: 'A' })])
    await refreshButton(wrapper).trigger('click')
    await host.send('network-changed')
    await host.rejectNext('the report tool failed')
    expect(host.invoke).toHaveBeenCalledTimes(3)
    await host.resolveNext([record({ friendly_name: 'B' })])
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['B'])
  })

  it('stops listening when the page goes', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    expect(host.listening('network-changed')).toBe(1)
    wrapper.unmount()
    wrapper = undefined
    expect(host.listening('network-changed')).toBe(0)
  })

  it('loads once and hears nothing from a host that sends no events', async () => {
    const host = installFakeHost()
    setHostGlobal({ invoke: host.invoke })
    wrapper = mountApp()
    await flushPromises()
    expect(host.invoke).toHaveBeenCalledTimes(1)
  })
})

describe('failure', () => {
  it('replaces all previous cards by the one error card, and a later success brings the list back', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await host.resolveNext([record({ friendly_name: 'A' }), record({ friendly_name: 'B', is_ipv4: false })])

    await refreshButton(wrapper).trigger('click')
    await host.rejectNext('执行ipconfig失败: 系统找不到指定的文件。')
    expect(cardsShown(wrapper)).toEqual([failureCard])
    expect(wrapper.text()).not.toContain('执行ipconfig失败')
    expect(refreshButton(wrapper).text()).toBe('点击刷新')

    await refreshButton(wrapper).trigger('click')
    await host.resolveNext([record({ friendly_name: 'A' }), record({ friendly_name: 'B', is_ipv4: false })])
    expect(cardsShown(wrapper).map((c) => [c.title, c.kind])).toEqual([
      ['A', 'ipv4'],
      ['B', 'ipv6'],
    ])
  })

  it.each([
    { case: 'no host object', host: undefined },
    { case: 'host object null', host: null },
    { case: 'host object without invoke', host: {} },
    { case: 'invoke throws at once', host: { invoke: () => { throw new Error('bridge closed') } } },
    { case: 'invoke rejects with a string', host: { invoke: () => Promise.reject('执行ipconfig失败: x') } },
    { case: 'invoke rejects with an Error', host: { invoke: () => Promise.reject(new Error('gone')) } },
  ])('$case shows the error card', async ({ host }) => {
    setHostGlobal(host)
    wrapper = mountApp()
    await flushPromises()

    expect(cardsShown(wrapper)).toEqual([failureCard])
    expect(refreshButton(wrapper).text()).toBe('点击刷新')
  })

  it('reads the host object at call time, so a host that arrives later is used on refresh', async () => {
    setHostGlobal(undefined)
    wrapper = mountApp()
    await flushPromises()
    expect(cardsShown(wrapper)).toEqual([failureCard])

    const host = installFakeHost()
    await refreshButton(wrapper).trigger('click')
    await host.resolveNext([record({ friendly_name: 'late' })])
    expect(cardsShown(wrapper).map((c) => c.title)).toEqual(['late'])
  })
})
