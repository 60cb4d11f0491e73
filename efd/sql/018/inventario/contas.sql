/* The lookup list of the active accounts of the company and of the companies that have the
   company as a branch ("Conta Contábil", "Descrição"). */
SELECT C.CLASSIFICACAO "Conta Contábil", C.DESCRICAO "Descrição"
  FROM OBRIX_FIS.CONTA_CONTABIL C
 WHERE NVL(C.ATIVA, 1) = 1
   AND (C.CODIGO_EMPRESA = :codigo_empresa
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM OBRIX_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))
