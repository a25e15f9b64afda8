import { afterEach, describe, expect, it } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { installFakeHost, mountApp, record, setHostGlobal } from './test_support.js'

const tags = ['----软件信息----', '----软件介绍----', '----功能特点----', '----作者信息----']
const paragraphs = ['Orvexa v0.1.0', '这是一个用于查看本机网络接口信息的工具。']
const features = ['显示所有网络接口的IPv4和IPv6地址', '显示子网掩码和默认网关信息', '支持实时刷新网络信息']

let wrapper
afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  setHostGlobal(undefined)
  document.body.innerHTML = ''
})

async function openAbout() {
  await wrapper.findAll('.header .button-group button')[0].trigger('click')
  await flushPromises()
  return wrapper.find('.el-dialog')
}

function expectAboutContent(dialog) {
  expect(dialog.find('.el-dialog__title').text()).toBe('关于Orvexa')
  expect(dialog.classes()).toContain('el-dialog--center')
  expect(dialog.attributes('style')).toContain('--el-dialog-width: 400px')

  const body = dialog.find('.el-dialog__body .modal-body')
  // Children in order: tag, p, tag, p, tag, ul, tag, p.
  // The test mount stubs transitions, so a tag shows up inside a transition stub.
  const unwrap = (el) => (el.tagName.toLowerCase() === 'transition-stub' ? el.firstElementChild : el)
  const shape = [...body.element.children]
    .map(unwrap)
    .map((el) => (el.classList.contains('el-tag') ? 'tag' : el.tagName.toLowerCase()))
  expect(shape).toEqual(['tag', 'p', 'tag', 'p', 'tag', 'ul', 'tag', 'p'])
  expect(body.findAll('.el-tag').map((t) => t.text())).toEqual(tags)
  const shownParagraphs = body.findAll('p').map((p) => p.text())
  expect(shownParagraphs.slice(0, 2)).toEqual(paragraphs)
  expect(shownParagraphs[2]).not.toBe('')
  expect(body.findAll('ul > li').map((li) => li.text())).toEqual(features)
}

// Where the network list stands when the dialog is opened.
const listStates = [
  { case: 'while the request is in flight', settle: async () => {} },
  { case: 'after a success', settle: (host) => host.resolveNext([record()]) },
  { case: 'after a failure', settle: (host) => host.rejectNext('执行ipconfig失败: x') },
]

describe('About dialog', () => {
  it('is closed at start', async () => {
    installFakeHost()
    wrapper = mountApp()
    await flushPromises()
    const dialog = wrapper.find('.el-dialog')
    expect(dialog.exists() && dialog.isVisible()).toBe(false)
  })

  it.each(listStates)('shows its fixed texts $case', async ({ settle }) => {
    const host = installFakeHost()
    wrapper = mountApp()
    await flushPromises()
    await settle(host)

    expectAboutContent(await openAbout())
  })

  it('closes on its close button and shows the same content when opened again', async () => {
    installFakeHost()
    wrapper = mountApp()
    await flushPromises()

    const dialog = await openAbout()
    expect(dialog.isVisible()).toBe(true)
    await dialog.find('.el-dialog__headerbtn').trigger('click')
    await flushPromises()
    expect(wrapper.find('.el-dialog').isVisible()).toBe(false)

    expectAboutContent(await openAbout())
  })

  it('neither starts nor stops a request, and a reply that lands while open updates the cards', async () => {
    const host = installFakeHost()
    wrapper = mountApp()
    await flushPromises()

    await openAbout()
    expect(host.invoke).toHaveBeenCalledTimes(1)
    await host.resolveNext([record({ friendly_name: 'behind the dialog' })])
    expect(wrapper.find('.interface-name').text()).toBe('behind the dialog')
    expect(wrapper.find('.el-dialog').isVisible()).toBe(true)
  })
})
