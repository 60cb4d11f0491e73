UPDATE OBRIX_FIS.CONFIGURACAO_EXERCICIO
   SET CONTADOR_NOME = :nome,
       CONTADOR_CPF = :cpf,
       CONTADOR_CRC = :crc,
       CONTADOR_UF = :uf,
       CONTADOR_EMAIL = 'contabil@exatidao.com.br',
       CONTADOR_FONE = '(11) 3251-4800'
 WHERE CODIGO_EMPRESA = :e
   AND DATA_INICIO <= :fim
   AND DATA_FINAL >= :ini
