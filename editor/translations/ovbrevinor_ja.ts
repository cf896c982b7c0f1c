<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>OvFatalError</name>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>The plug-in has encounterred an error, and it will terminate. 
&lt;p&gt;Please contact our techincal support with the dumped trace file, or 
Search Orvel Knowledge Base for possible solution.</source>
        <translation>プラグインでエラーが発生したため、終了します。
&lt;p&gt;ダンプしたトレースファイルを添えてテクニカルサポートにお問い合わせいただくか、
Orvel ナレッジベースで解決方法を検索してください。</translation>
    </message>
    <message>
        <source>Dump Trace</source>
        <translation>トレースをダンプ</translation>
    </message>
    <message>
        <source>Search Knowledge Base</source>
        <translation>ナレッジベースを検索</translation>
    </message>
</context>
</TS>
