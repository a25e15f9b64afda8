import { afterEach, describe, expect, it } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { cardsShown, installFakeHost, mountApp, record, setHostGlobal } from './test_support.js'
import { catalogs } from './texts.js'

let wrapper
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  setHostGlobal(undefined)
  document.body.innerHTML = ''
})

// The placeholder record exactly as the native side sends it, whatever the user's language.
const placeholder = {
  name: 'Error',
  friendly_name: 'Error',
  ip: '未能获取网络接口信息',
  ipv6: null,
  subnet_mask: 'N/A',
  gateway: 'N/A',
  is_ipv4: true,
}

function mountIn(language) {
  const host = installFakeHost()
  globalThis.__ORVEXA_HOST__.language = language
  wrapper = mountApp()
  return host
}

describe.each(Object.keys(catalogs))('the page in %s', (language) => {
  const t = catalogs[language]

  it("shows every text of the window from the language's catalog", async () => {
    const host = mountIn(language)
    await flushPromises()
    expect(wrapper.find('.header h2').text()).toBe(t['header.title'])
    const buttons = () => wrapper.findAll('.header .button-group button').map((b) => b.text())
    expect(buttons()).toEqual([t['header.about'], t['header.loading']])

    await host.resolveNext([
      record({ gateway: 'N/A', ipv6: null }),
      record({ is_ipv4: false, friendly_name: 'Tunnel adapter', subnet_mask: '64' }),
      placeholder,
    ])
    expect(buttons()).toEqual([t['header.about'], t['header.refresh']])
    const na = t['card.notAvailable']
    expect(cardsShown(wrapper)).toEqual([
      {
        title: 'Ethernet adapter Ethernet',
        kind: 'ipv4',
        rows: [
          [t['card.ipv4Address'], '192.168.1.23'],
          [t['card.ipv6Address'], na],
          [t['card.subnetMask'], '255.255.255.0'],
          [t['card.defaultGateway'], na],
        ],
      },
      {
        title: 'Tunnel adapter',
        kind: 'ipv6',
        rows: [
          [t['card.ipv4Address'], '192.168.1.23'],
          [t['card.ipv6Address'], 'fe80::8d4c:2f1a:93b7:5e10%12'],
          [t['card.prefixLength'], '64'],
          [t['card.defaultGateway'], '192.168.1.1'],
        ],
      },
      {
        title: t['placeholder.name'],
        kind: 'ipv4',
        rows: [
          [t['card.ipv4Address'], t['placeholder.message']],
          [t['card.ipv6Address'], na],
          [t['card.subnetMask'], na],
          [t['card.defaultGateway'], na],
        ],
      },
    ])
  })

  it("shows the failure card and the About dialog in the language's words", async () => {
    const host = mountIn(language)
    await host.rejectNext('执行ipconfig失败: no such file')
    expect(cardsShown(wrapper)[0].title).toBe(t['failureCard.name'])
    expect(cardsShown(wrapper)[0].rows[0]).toEqual([t['card.ipv4Address'], t['failureCard.message']])

    await wrapper.findAll('.header .button-group button')[0].trigger('click')
    await flushPromises()
    const dialog = document.querySelector('.el-dialog')
    expect(dialog.querySelector('.el-dialog__title').textContent).toBe(t['about.title'])
    const body = dialog.querySelector('.modal-body')
    expect([...body.querySelectorAll('.el-tag')].map((e) => e.textContent)).toEqual([
      t['about.infoTag'],
      t['about.introTag'],
      t['about.featuresTag'],
      t['about.authorTag'],
    ])
    expect([...body.querySelectorAll('p')].map((e) => e.textContent)).toEqual([
      'Orvexa v0.1.0',
      t['about.intro'],
      t['about.author'],
    ])
    expect([...body.querySelectorAll('li')].map((e) => e.textContent)).toEqual([
      t['about.feature1'],
      t['about.feature2'],
      t['about.feature3'],
    ])
  })
})

describe('which language the page speaks', () => {
  it.each([
    ['no language from the host', undefined],
    ['a language without a catalog', 'nl'],
    ['a value that is no language', { toString: () => 'de' }],
    ['a differently written tag', 'ZH-tw'],
  ])('speaks Simplified Chinese given %s', async (_, language) => {
    mountIn(language)
    await flushPromises()
    expect(wrapper.find('.header h2').text()).toBe('网络详情:')
  })

  it('speaks Simplified Chinese without a host at all', async () => {
    wrapper = mountApp()
    await flushPromises()
    expect(wrapper.find('.header h2').text()).toBe('网络详情:')
  })
})

describe('the catalogs', () => {
  it('every catalog holds every text of the English one, none empty', () => {
    const keys = Object.keys(catalogs.en).sort()
    for (const [language, texts] of Object.entries(catalogs)) {
      expect(Object.keys(texts).sort(), language).toEqual(keys)
      for (const key of keys) expect(texts[key].trim(), `${language} ${key}`).not.toBe('')
    }
  })
})
